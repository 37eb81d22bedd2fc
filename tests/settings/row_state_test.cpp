// What Kurvo keeps between runs in its state folder: where the folder is, and the rules of
// the recent row files' list.
#include "settings/recent_row_files.h"
#include "settings/state_folder.h"

#include "test_folder.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QString>
#include <QtGlobal>

using namespace kurvo::settings;
using kurvo::settings::testing::TestFolder;
using kurvo::settings::testing::writeBytes;

namespace {

// Points HOME and XDG_STATE_HOME at two fresh TestFolders for each test. TearDown puts back the
// HOME saved at construction and unsets XDG_STATE_HOME.
class StateFolder : public ::testing::Test {
protected:
    void SetUp() override
    {
        qputenv("HOME", QByteArray::fromStdString(home_.path().string()));
        qputenv("XDG_STATE_HOME", QByteArray::fromStdString(state_.path().string()));
    }
    void TearDown() override
    {
        qputenv("HOME", homeBefore_);
        qunsetenv("XDG_STATE_HOME");
    }
    QString home() const { return QString::fromStdString(home_.path().string()); }
    // Read when the fixture is built, before SetUp changes HOME, so it holds the value from
    // outside the test.
    const QByteArray homeBefore_ = qgetenv("HOME");
    TestFolder home_, state_;
};

TEST_F(StateFolder, IsXdgStateHomeOrElseTheHomesLocalState)
{
    EXPECT_EQ(stateFolder().toStdString(), (state_ / "kurvo").string());
    // A relative value counts as unset, so the folder falls back under HOME.
    qputenv("XDG_STATE_HOME", "relative/state"); // the XDG rules say to ignore it
    EXPECT_EQ(stateFolder(), home() + "/.local/state/kurvo");
    qunsetenv("XDG_STATE_HOME");
    EXPECT_EQ(stateFolder(), home() + "/.local/state/kurvo");
    EXPECT_FALSE(QDir(stateFolder()).exists()) << "asking makes nothing";
}

// After nine adds, 1.kurvo has dropped off and 9 down to 2 remain, newest first. Re-adding 5 moves
// it to the front without a second copy, so the size stays 8. A relative name is stored as an
// absolute path against the current folder.
TEST(RecentRowFiles, NewestFirstOnceAndEightAtMost)
{
    QStringList files;
    for (int i = 1; i <= 9; ++i)
        files = withRecentRowFile(files, QStringLiteral("/rows/%1.kurvo").arg(i));
    QStringList expected;
    for (int i = 9; i >= 2; --i)
        expected << QStringLiteral("/rows/%1.kurvo").arg(i);
    EXPECT_EQ(files, expected);
    files = withRecentRowFile(files, QStringLiteral("/rows/5.kurvo"));
    EXPECT_EQ(files.first(), "/rows/5.kurvo");
    EXPECT_EQ(files.count("/rows/5.kurvo"), 1);
    EXPECT_EQ(files.size(), 8);
    EXPECT_EQ(withRecentRowFile({}, QStringLiteral("a.kurvo")),
              QStringList{QDir::current().absoluteFilePath("a.kurvo")});
}

TEST_F(StateFolder, KeepsTheRecentListAndReadsOnlyWhatIsUsable)
{
    EXPECT_TRUE(readRecentRowFiles().isEmpty());
    const QStringList files = {"/a b/ü.kurvo", "/c\n.kurvo"};
    ASSERT_EQ(writeRecentRowFiles(files), std::nullopt);
    EXPECT_EQ(readRecentRowFiles(), files);

    writeBytes(state_ / "kurvo/recent-rows.json",
               R"(["/1", 2, "", "/1", "/3", "/4", "/5", "/6", "/7", "/8", "/9", "/10"])");
    EXPECT_EQ(readRecentRowFiles(), QString("/1 /3 /4 /5 /6 /7 /8 /9").split(' '));
    // An unfinished list, an object and invalid bytes each read as an empty list, not an error.
    for (const char *damaged : {"[\"/1\", ", "{\"files\": [\"/1\"]}", "\xff\xfe"}) {
        writeBytes(state_ / "kurvo/recent-rows.json", damaged);
        EXPECT_TRUE(readRecentRowFiles().isEmpty()) << damaged;
    }
}

} // namespace
