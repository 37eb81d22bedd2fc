/*
 * Checks the on/off choices stored in kurvo/choices.conf under XDG_CONFIG_HOME, apart from
 * kurvo.ini. Each test points that variable at a fresh folder, so it starts with no file. choice
 * reads one value, returning false when it is absent or cannot be read. setChoice writes one
 * value, returning false and optionally a reason when it cannot. The tests cover damaged files,
 * unwritable or blocked folders, a link in the file's place and a named pipe.
 */
#include "settings/choices.h"

#include "test_folder.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QtGlobal>

#include <sys/stat.h>
#include <unistd.h>

using namespace kurvo::settings;
using kurvo::settings::testing::readBytes;
using kurvo::settings::testing::TestFolder;
using kurvo::settings::testing::writeBytes;

namespace {

class Choices : public ::testing::Test {
protected:
    // The variable is set before any choice is read, so choicesFilePath resolves inside this
    // test's folder; TearDown removes it again.
    void SetUp() override { qputenv("XDG_CONFIG_HOME", QByteArray::fromStdString(folder_.path().string())); }
    void TearDown() override { qunsetenv("XDG_CONFIG_HOME"); }
    // Made anew for each test, so the tests share no file.
    TestFolder folder_;
};

TEST_F(Choices, AreOffUntilSetAndKeptInTheirOwnFile)
{
    // The list has seven choices, and every one must read as off before anything is set.
    const Choice all[] = {Choice::LegendInCopies, Choice::ReopenLastRows, Choice::ShowValues,      Choice::JoinPoints,
                          Choice::Grid,           Choice::DrawAsYouType,  Choice::PointsOfInterest};
    for (Choice c : all)
        EXPECT_FALSE(choice(c));
    EXPECT_FALSE(QFile::exists(choicesFilePath())) << "asking writes nothing";

    ASSERT_TRUE(setChoice(Choice::Grid, true));
    ASSERT_TRUE(setChoice(Choice::ShowValues, true));
    ASSERT_TRUE(setChoice(Choice::ShowValues, false));
    ASSERT_TRUE(setChoice(Choice::PointsOfInterest, true));
    EXPECT_TRUE(choice(Choice::Grid));
    EXPECT_TRUE(choice(Choice::PointsOfInterest));
    EXPECT_FALSE(choice(Choice::ShowValues));
    EXPECT_FALSE(choice(Choice::JoinPoints));
    EXPECT_EQ(choicesFilePath().toStdString(), (folder_ / "kurvo/choices.conf").string());
    EXPECT_FALSE(std::filesystem::exists(folder_ / "kurvo.ini")) << "kurvo.ini keeps its one key";
}

TEST_F(Choices, ADamagedFileReadsAsOffAndIsReplacedByTheNextChoice)
{
    std::filesystem::create_directories(folder_ / "kurvo");
    writeBytes(folder_ / "kurvo/choices.conf", std::string("[Plot]\nGrid=maybe\nJoinPoints=\x01\xff\n[[[\n", 22));
    // A value that is not a readable boolean reads as off rather than failing.
    EXPECT_FALSE(choice(Choice::Grid));
    EXPECT_FALSE(choice(Choice::JoinPoints));
    // The next set succeeds over the damaged file and is read back afterwards.
    ASSERT_TRUE(setChoice(Choice::JoinPoints, true));
    EXPECT_TRUE(choice(Choice::JoinPoints));
}

TEST_F(Choices, AnUnwritableFolderSaysWhyAndKeepsTheOldChoice)
{
    // Permission bits do not stop root, so this folder would not refuse its writes.
    if (geteuid() == 0)
        GTEST_SKIP() << "root writes through a read-only folder";
    ASSERT_TRUE(setChoice(Choice::Grid, true));
    // The kurvo folder, made by the first set, is left readable but not writable.
    std::filesystem::permissions(folder_ / "kurvo",
                                 std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
    QString reason;
    EXPECT_FALSE(setChoice(Choice::Grid, false, &reason));
    EXPECT_FALSE(reason.isEmpty());
    // The reason pointer can be left out, and the call still reports failure.
    EXPECT_FALSE(setChoice(Choice::JoinPoints, true));
    // Read again in the same process, as the window does: the refused values are nowhere.
    EXPECT_TRUE(choice(Choice::Grid));
    EXPECT_FALSE(choice(Choice::JoinPoints));
    // The file holds exactly what the first successful set wrote, so neither refused value reached
    // it.
    EXPECT_EQ(readBytes(folder_ / "kurvo/choices.conf"), "[Plot]\nGrid=true\n");
}

TEST_F(Choices, AConfigurationFolderThatIsAFileSaysWhyAndMakesNothing)
{
    // Holds for root too, who writes through a read-only folder.
    writeBytes(folder_ / "kurvo", "a file where the folder should be");
    QString reason;
    // A plain file named kurvo stands where the folder must go, so no folder can be made.
    EXPECT_FALSE(setChoice(Choice::Grid, true, &reason));
    EXPECT_FALSE(reason.isEmpty());
    EXPECT_FALSE(choice(Choice::Grid));
    EXPECT_EQ(readBytes(folder_ / "kurvo"), "a file where the folder should be");
}

// The file kept elsewhere through a link stays a link; a named pipe in its place is neither
// read (that would block) nor replaced, and the reason says what it is.
TEST_F(Choices, ALinkStaysALinkAndAPipeIsNeitherReadNorReplaced)
{
    std::filesystem::create_directories(folder_ / "kurvo");
    std::filesystem::create_directories(folder_ / "dotfiles");
    // The link points to a file that does not exist yet; the first set creates it through the
    // link.
    std::filesystem::create_symlink(folder_ / "dotfiles" / "choices.conf", folder_ / "kurvo" / "choices.conf");
    ASSERT_TRUE(setChoice(Choice::Grid, true));
    ASSERT_TRUE(setChoice(Choice::JoinPoints, true));
    EXPECT_TRUE(choice(Choice::Grid));
    EXPECT_TRUE(std::filesystem::is_symlink(folder_ / "kurvo" / "choices.conf"));
    // The second set also went through the link into the dotfiles file.
    EXPECT_NE(readBytes(folder_ / "dotfiles" / "choices.conf").find("JoinPoints=true"), std::string::npos);

    std::filesystem::remove(folder_ / "kurvo" / "choices.conf");
    // The named pipe is made with owner read and write permissions only.
    ASSERT_EQ(mkfifo((folder_ / "kurvo" / "choices.conf").c_str(), 0600), 0);
    // The pipe reads as off; per the comment above, it is not opened for reading.
    EXPECT_FALSE(choice(Choice::Grid));
    QString reason;
    EXPECT_FALSE(setChoice(Choice::Grid, true, &reason));
    EXPECT_EQ(reason, "Is a named pipe, not a regular file.");
    EXPECT_TRUE(std::filesystem::is_fifo(folder_ / "kurvo" / "choices.conf"));
}

} // namespace
