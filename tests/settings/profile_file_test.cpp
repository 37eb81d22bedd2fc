/*
 * Tests readProfileString and writeProfileString, which read and write one key inside a bracketed
 * section of a plain-text settings file. Each case writes raw bytes into a fresh TestFolder, calls
 * the function, and compares either the returned string or the whole file's bytes exactly. Reads
 * must fall back to the given default for a missing key, a missing file, a folder, a pipe or
 * random bytes. Writes must change only the key's line and keep the file's line endings,
 * byte-order mark, permissions and links. Texts that could not be read back throw Failure, and a
 * path that cannot hold a file gives false. The tests check the folder's entries after each call,
 * so no temporary or stray file may remain.
 */
#include "settings/profile_file.h"

#include "common/failure.h"
#include "test_folder.h"

#include <gtest/gtest.h>

#include <optional>
#include <random>
#include <sys/stat.h>

using namespace std::string_literals;
using kurvo::Failure;
using kurvo::settings::readProfileString;
using kurvo::settings::writeProfileString;
using kurvo::settings::testing::entryNames;
using kurvo::settings::testing::readBytes;
using kurvo::settings::testing::TestFolder;
using kurvo::settings::testing::writeBytes;

namespace {

// Shared by every read and write check. The "empty value, not the default" case returns "", which
// is why kDefault holds visible text: a fallback and a stored empty value must give different
// results.
constexpr std::string_view kSection = "GRAPH DRAWING";
constexpr std::string_view kKey = "Accuracy";
constexpr std::string_view kDefault = "default";

// Shorthand for the lookup that nearly every check makes. It passes kDefault, so a case that
// expects "default" is proving the key was not found.
std::string readAccuracy(const std::filesystem::path &file)
{
    return readProfileString(file, kSection, kKey, kDefault);
}

// Each case pairs whole file bytes with the value a read must return. In "blanks around names and
// values", spaces and tabs inside and around the brackets and around the key and '=' are ignored,
// yet the blank inside "2 3" survives. "first section counts" shows that only the first matching
// section is searched: its missing key gives the default even though a later section of the same
// name holds it.
TEST(ProfileFileRead, FollowsTheProfileFileRules)
{
    struct Case {
        const char *name;
        std::string content;
        std::string expected;
    };
    const Case cases[] = {
        {"plain", "[GRAPH DRAWING]\nAccuracy=1\n", "1"},
        {"names in any case", "[graph drawing]\nACCURACY=2\n", "2"},
        {"blanks around names and values", " \t[ GRAPH DRAWING ] \n  Accuracy \t= \t2 3 \t\n", "2 3"},
        {"CR LF", "[GRAPH DRAWING]\r\nAccuracy=1\r\n", "1"},
        {"no line feed at the end", "[GRAPH DRAWING]\nAccuracy=3", "3"},
        {"byte-order mark", "\xEF\xBB\xBF[GRAPH DRAWING]\nAccuracy=1\n", "1"},
        {"double quotes removed", "[GRAPH DRAWING]\nAccuracy=\" 2 \"\n", " 2 "},
        {"lone quote kept", "[GRAPH DRAWING]\nAccuracy=\"2\n", "\"2"},
        {"empty quotes", "[GRAPH DRAWING]\nAccuracy=\"\"\n", ""},
        {"empty value, not the default", "[GRAPH DRAWING]\nAccuracy=  \n", ""},
        {"no equals sign", "[GRAPH DRAWING]\nAccuracy\n", "default"},
        {"equals sign in the value", "[GRAPH DRAWING]\nAccuracy=a=b\n", "a=b"},
        {"comments", "; [GRAPH DRAWING]\n;Accuracy=1\n[GRAPH DRAWING]\n ;Accuracy=1\nAccuracy=2\n", "2"},
        {"text after the header", "[GRAPH DRAWING] ; drawing\nAccuracy=1\n", "1"},
        {"key in another section", "[Other]\nAccuracy=1\n[GRAPH DRAWING]\nSpeed=1\n", "default"},
        {"key before any section", "Accuracy=1\n[GRAPH DRAWING]\n", "default"},
        {"similar section names", "[GRAPH DRAWING 2]\nAccuracy=1\n[GRAPH]\nAccuracy=1\n", "default"},
        {"first key counts", "[GRAPH DRAWING]\nAccuracy=1\nAccuracy=2\n", "1"},
        {"first section counts", "[GRAPH DRAWING]\nSpeed=1\n[GRAPH DRAWING]\nAccuracy=2\n", "default"},
        {"empty file", "", "default"},
    };
    // One folder serves all cases. Each writeBytes replaces kurvo.ini completely, so no case can
    // see bytes left by the one before.
    const TestFolder folder;
    for (const Case &c : cases) {
        // Names the failing case in gtest's output, since all cases share one loop.
        SCOPED_TRACE(c.name);
        writeBytes(folder / "kurvo.ini", c.content);
        EXPECT_EQ(readAccuracy(folder / "kurvo.ini"), c.expected);
    }
}

TEST(ProfileFileRead, GivesTheDefaultForAnythingButASettingsFile)
{
    const TestFolder folder;
    EXPECT_EQ(readAccuracy(folder / "kurvo.ini"), kDefault);
    // A read of a missing file must not create it as a side effect.
    EXPECT_TRUE(entryNames(folder.path()).empty()) << "reading created a file";

    // A directory that carries the file's name must be treated as no settings file.
    std::filesystem::create_directory(folder / "folder.ini");
    EXPECT_EQ(readAccuracy(folder / "folder.ini"), kDefault);

    // A pipe with no writer would block a reader that opened it.
    ASSERT_EQ(mkfifo((folder / "pipe.ini").c_str(), 0600), 0);
    // If the read blocked on the pipe, this call would never return, so the test would hang
    // instead of failing.
    EXPECT_EQ(readAccuracy(folder / "pipe.ini"), kDefault);

    // The fixed seed makes the 1 MiB of bytes the same on every run, so a failure can be repeated.
    std::mt19937 random(7);
    std::string garbage(1 << 20, '\0');
    // The cast keeps only the low byte of each generator output, so every byte value can appear.
    for (char &c : garbage)
        c = static_cast<char>(random());
    writeBytes(folder / "garbage.ini", garbage);
    EXPECT_EQ(readAccuracy(folder / "garbage.ini"), kDefault);

    // The line "=1" has an empty key name. A key of one blank, trimmed to nothing, and an empty
    // section name must not match it, and both lookups give the default.
    writeBytes(folder / "kurvo.ini", "[GRAPH DRAWING]\n=1\n");
    EXPECT_EQ(readProfileString(folder / "kurvo.ini", kSection, " ", kDefault), kDefault);
    EXPECT_EQ(readProfileString(folder / "kurvo.ini", "", kKey, kDefault), kDefault);
}

// An 8 MiB line comes before the section, and the value is a little over 4 MiB. The read is only
// required to start at the value and return a prefix of it, so a cut-off long value also passes.
// The write must keep the giant line, the " = " spacing and the two trailing blanks, and replace
// only the value.
TEST(ProfileFileReadWrite, LinesOfAnyLength)
{
    const TestFolder folder;
    const std::string junk(8 << 20, 'j');
    const std::string longValue = "123" + std::string(4 << 20, 'x');
    writeBytes(folder / "kurvo.ini", junk + "\n[GRAPH DRAWING]\nAccuracy = " + longValue + "  \n[Other]\nk=v\n");

    const std::string value = readAccuracy(folder / "kurvo.ini");
    EXPECT_TRUE(value.starts_with("123x"));
    EXPECT_TRUE(longValue.starts_with(value));

    ASSERT_TRUE(writeProfileString(folder / "kurvo.ini", kSection, kKey, "1"));
    EXPECT_EQ(readBytes(folder / "kurvo.ini"), junk + "\n[GRAPH DRAWING]\nAccuracy = 1  \n[Other]\nk=v\n");
}

// Each case gives the file before a write of "1" (nullopt means no file) and the exact bytes after
// it. In "replaces the value in place", the leading blanks, " = ", trailing blanks and CR LF all
// stay, and only the quoted "2" is replaced. In "adds the key after the section's last line", the
// new line goes after "; end" but before the blank line that precedes [Other].
TEST(ProfileFileWrite, ChangesOnlyTheKeysLine)
{
    struct Case {
        const char *name;
        std::optional<std::string> before;
        std::string after;
    };
    const Case cases[] = {
        {"creates a missing file", std::nullopt, "[GRAPH DRAWING]\nAccuracy=1\n"},
        {"fills an empty file", "", "[GRAPH DRAWING]\nAccuracy=1\n"},
        {"replaces the value in place",
         "; Kurvo\r\n[Other]\r\nx = 1\r\n\r\n[graph drawing]\r\n  accuracy = \"2\"  \r\nSpeed=9\r\n",
         "; Kurvo\r\n[Other]\r\nx = 1\r\n\r\n[graph drawing]\r\n  accuracy = 1  \r\nSpeed=9\r\n"},
        {"fills an empty value", "[GRAPH DRAWING]\nAccuracy=  \nSpeed=9\n", "[GRAPH DRAWING]\nAccuracy=1  \nSpeed=9\n"},
        {"the same value again", "[GRAPH DRAWING]\nAccuracy=1\n", "[GRAPH DRAWING]\nAccuracy=1\n"},
        {"only the first key", "[GRAPH DRAWING]\nAccuracy=2\nAccuracy=3\n",
         "[GRAPH DRAWING]\nAccuracy=1\nAccuracy=3\n"},
        {"adds the key after the section's last line", "[GRAPH DRAWING]\nSpeed=9\n; end\n\n[Other]\nAccuracy=2\n",
         "[GRAPH DRAWING]\nSpeed=9\n; end\nAccuracy=1\n\n[Other]\nAccuracy=2\n"},
        {"adds the key to a last line without line feed", "[GRAPH DRAWING]\nSpeed=9",
         "[GRAPH DRAWING]\nSpeed=9\nAccuracy=1\n"},
        {"adds the key with the file's CR LF", "[GRAPH DRAWING]\r\n", "[GRAPH DRAWING]\r\nAccuracy=1\r\n"},
        {"adds the section at the end", "[Other]\r\nx=1", "[Other]\r\nx=1\r\n[GRAPH DRAWING]\r\nAccuracy=1\r\n"},
        {"adds the section after a blank line", "[Other]\nx=1\n\n", "[Other]\nx=1\n\n[GRAPH DRAWING]\nAccuracy=1\n"},
        {"keeps a byte-order mark", "\xEF\xBB\xBF[GRAPH DRAWING]\nAccuracy=3\n",
         "\xEF\xBB\xBF[GRAPH DRAWING]\nAccuracy=1\n"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // A new folder for each case, so "creates a missing file" really starts without a file.
        const TestFolder folder;
        if (c.before)
            writeBytes(folder / "kurvo.ini", *c.before);
        EXPECT_TRUE(writeProfileString(folder / "kurvo.ini", kSection, kKey, "1"));
        EXPECT_EQ(readBytes(folder / "kurvo.ini"), c.after);
        // The written bytes must also read back as "1", which ties the writer's layout to the
        // reader's rules.
        EXPECT_EQ(readAccuracy(folder / "kurvo.ini"), "1");
        // Only kurvo.ini may remain, so any temporary used for the write must be gone.
        EXPECT_EQ(entryNames(folder.path()), std::set<std::string>{"kurvo.ini"});
    }
}

// Each case puts a line break, CR, NUL, '=', a leading ';' or '[', a blank-only key, an empty
// section, or a newline in the section name where the reader could not find the same text again.
TEST(ProfileFileWrite, RefusesTextsThatCouldNotBeReadBack)
{
    struct Case {
        std::string section, key, value;
    };
    // The s suffix keeps the NUL, giving a two-character value. Without it, the char pointer would
    // end at the NUL and the value would be just "1".
    const Case cases[] = {
        {"GRAPH DRAWING", "Accuracy", "1\n2"}, {"GRAPH DRAWING", "Accuracy", "1\r"},
        {"GRAPH DRAWING", "Accuracy", "1\0"s}, {"GRAPH DRAWING", "Acc=uracy", "1"},
        {"GRAPH DRAWING", ";Accuracy", "1"},   {"GRAPH DRAWING", "[Accuracy", "1"},
        {"GRAPH DRAWING", " ", "1"},           {"", "Accuracy", "1"},
        {"GRAPH\nDRAWING", "Accuracy", "1"},
    };
    const TestFolder folder;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.section + "/" + c.key + "/" + c.value);
        // Bad texts throw Failure rather than returning false, unlike the missing-folder cases
        // below.
        EXPECT_THROW(writeProfileString(folder / "kurvo.ini", c.section, c.key, c.value), Failure);
    }
    // Each refusal must come before anything is created, so the folder stays empty after all nine
    // cases.
    EXPECT_TRUE(entryNames(folder.path()).empty());
}

TEST(ProfileFileWrite, RefusedWhenThereIsNoFileToWrite)
{
    const TestFolder folder;
    // The parent folder does not exist. The write must give false and must not create the parent.
    EXPECT_FALSE(writeProfileString(folder / "missing" / "kurvo.ini", kSection, kKey, "1"));
    EXPECT_FALSE(std::filesystem::exists(folder / "missing"));

    std::filesystem::create_directories(folder / "kurvo.ini" / "inside");
    // A non-empty directory sits at the file's path. The write gives false and leaves the
    // directory and its contents in place.
    EXPECT_FALSE(writeProfileString(folder / "kurvo.ini", kSection, kKey, "1"));
    EXPECT_TRUE(std::filesystem::is_directory(folder / "kurvo.ini" / "inside"));
    EXPECT_EQ(entryNames(folder.path()), std::set<std::string>{"kurvo.ini"});
}

TEST(ProfileFileWrite, KeepsPermissionsAndLinks)
{
    namespace fs = std::filesystem;
    const TestFolder folder;
    fs::create_directory(folder / "dotfiles");
    writeBytes(folder / "dotfiles" / "kurvo.ini", "[GRAPH DRAWING]\nAccuracy=2\n");
    fs::permissions(folder / "dotfiles" / "kurvo.ini", fs::perms::owner_read | fs::perms::owner_write);
    // The link target is relative, so it resolves from the link's own folder to
    // dotfiles/kurvo.ini.
    fs::create_symlink(fs::path("dotfiles") / "kurvo.ini", folder / "kurvo.ini");

    // The new bytes land in the link's target. The link stays a link, the owner-only mode stays,
    // and no extra file is left in the target's folder.
    ASSERT_TRUE(writeProfileString(folder / "kurvo.ini", kSection, kKey, "1"));
    EXPECT_TRUE(fs::is_symlink(folder / "kurvo.ini"));
    EXPECT_EQ(readBytes(folder / "dotfiles" / "kurvo.ini"), "[GRAPH DRAWING]\nAccuracy=1\n");
    EXPECT_EQ(fs::status(folder / "dotfiles" / "kurvo.ini").permissions(),
              fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(entryNames(folder / "dotfiles"), std::set<std::string>{"kurvo.ini"});
}

} // namespace
