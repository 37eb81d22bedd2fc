#include "settings/atomic_replace.h"

#include "test_folder.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstring>
#include <sys/resource.h>
#include <unistd.h>

using kurvo::settings::replaceFile;
using kurvo::settings::testing::entryNames;
using kurvo::settings::testing::readBytes;
using kurvo::settings::testing::TestFolder;
using kurvo::settings::testing::writeBytes;
namespace fs = std::filesystem;

namespace {

const std::string kOld = "[GRAPH DRAWING]\nAccuracy=2\n";
const std::string kNew = "[GRAPH DRAWING]\nAccuracy=1\n";

bool writeNew(std::FILE *out)
{
    return std::fwrite(kNew.data(), 1, kNew.size(), out) == kNew.size();
}

TEST(AtomicReplace, PutsTheNewFileInPlaceWithTheGivenPermissions)
{
    for (const bool existed : {true, false}) {
        SCOPED_TRACE(existed ? "old file" : "no file");
        const TestFolder folder;
        if (existed)
            writeBytes(folder / "kurvo.ini", kOld);
        const auto permissions = fs::perms::owner_read | fs::perms::owner_write;
        ASSERT_TRUE(replaceFile(folder / "kurvo.ini", writeNew, permissions));
        EXPECT_EQ(readBytes(folder / "kurvo.ini"), kNew);
        EXPECT_EQ(fs::status(folder / "kurvo.ini").permissions(), permissions);
        EXPECT_EQ(entryNames(folder.path()), std::set<std::string>{"kurvo.ini"});
    }
}

TEST(AtomicReplace, AFailedWriteLeavesTheOldFileAndNoTemporary)
{
    const TestFolder folder;
    writeBytes(folder / "kurvo.ini", kOld);
    bool called = false;
    EXPECT_FALSE(replaceFile(folder / "kurvo.ini", [&](std::FILE *out) {
        called = true;
        writeNew(out);
        return false;
    }));
    EXPECT_TRUE(called);
    EXPECT_EQ(readBytes(folder / "kurvo.ini"), kOld);
    EXPECT_EQ(entryNames(folder.path()), std::set<std::string>{"kurvo.ini"});
}

TEST(AtomicReplace, AFullDiskLeavesTheOldFile)
{
    const TestFolder folder;
    writeBytes(folder / "kurvo.ini", kOld);

    // A file size limit below the new file's size makes its writing fail as a full disk
    // would; the buffered bytes fail only when they are flushed.
    rlimit saved{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    const auto savedSignal = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = saved;
    small.rlim_cur = 16;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    const bool written = replaceFile(folder / "kurvo.ini", writeNew);
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, savedSignal);

    EXPECT_FALSE(written);
    EXPECT_EQ(readBytes(folder / "kurvo.ini"), kOld);
    EXPECT_EQ(entryNames(folder.path()), std::set<std::string>{"kurvo.ini"});
}

// A folder that takes no new file: the new file cannot be made beside the target, and
// nothing changes. A path under a regular file refuses every user, root too; the read-only
// folder refuses only other users.
TEST(AtomicReplace, APathUnderARegularFileLeavesTheFileAndMakesNothing)
{
    const TestFolder folder;
    writeBytes(folder / "kurvo.ini", kOld);
    EXPECT_FALSE(replaceFile(folder / "kurvo.ini" / "kurvo.ini", writeNew));
    EXPECT_EQ(readBytes(folder / "kurvo.ini"), kOld);
    EXPECT_EQ(entryNames(folder.path()), std::set<std::string>{"kurvo.ini"});
}

TEST(AtomicReplace, AReadOnlyFolderLeavesTheOldFile)
{
    const TestFolder folder;
    writeBytes(folder / "kurvo.ini", kOld);
    fs::permissions(folder.path(), fs::perms::owner_read | fs::perms::owner_exec);
    if (access(folder.path().c_str(), W_OK) == 0)
        GTEST_SKIP() << "this user may write to read-only folders";

    EXPECT_FALSE(replaceFile(folder / "kurvo.ini", writeNew));
    EXPECT_EQ(readBytes(folder / "kurvo.ini"), kOld);
}

} // namespace
