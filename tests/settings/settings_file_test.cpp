/*
 * Tests reading and writing the settings file, and turning its stored accuracy into a sampling
 * step. Each test runs against its own configuration folder, named through XDG_CONFIG_HOME. The
 * fixture sets that variable before each test and afterwards puts back the earlier value, or
 * unsets it. It also clears any fatal report handler a test installed. Read_Ini and Write_Ini get
 * only a bare file name, so where they look follows the variable.
 */
#include "common/fixed_point.h"
#include "settings/accuracy_setting.h"
#include "settings/mdl_main.h"
#include "test_folder.h"
#include "ui/fatal_report.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QString>
#include <optional>

using namespace std::string_literals;
using kurvo::FixedPoint;
using namespace kurvo::settings;
using kurvo::settings::testing::entryNames;
using kurvo::settings::testing::readBytes;
using kurvo::settings::testing::TestFolder;
using kurvo::settings::testing::writeBytes;

namespace {

// Every test gets its own configuration folder, so the user's own kurvo.ini is never touched.
class SettingsFileTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        saved_ = qgetenv("XDG_CONFIG_HOME");
        // qgetenv gives an empty value both when the variable is unset and when it is set to
        // nothing, so this flag records which case TearDown must restore.
        hadSaved_ = qEnvironmentVariableIsSet("XDG_CONFIG_HOME");
        qputenv("XDG_CONFIG_HOME", QByteArray::fromStdString(config_.path().string()));
    }
    void TearDown() override
    {
        if (hadSaved_)
            qputenv("XDG_CONFIG_HOME", saved_);
        else
            qunsetenv("XDG_CONFIG_HOME");
        kurvo::ui::setFatalReportHandler(nullptr);
    }

    std::filesystem::path settingsFile() const { return config_ / "kurvo.ini"; }

    // Made when the fixture is built and removed with its contents when the fixture is destroyed,
    // after TearDown.
    TestFolder config_;
    QByteArray saved_;
    bool hadSaved_ = false;
};

TEST_F(SettingsFileTest, ReadIniKeepsAtMost19Characters)
{
    struct Case {
        std::string stored;
        std::string expected;
    };
    // 19 characters are kept as they are, and 23 are cut to the first 19. In the third case the
    // stored value is '1', a NUL byte, then '2'; reading stops at the NUL.
    const Case cases[] = {
        {"1234567890123456789", "1234567890123456789"},
        {"12345678901234567890123", "1234567890123456789"},
        {"1\0"
         "2"s,
         "1"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.stored);
        writeBytes(settingsFile(), "[GRAPH DRAWING]\nAccuracy=" + c.stored + "\n");
        EXPECT_EQ(Read_Ini("kurvo.ini", "GRAPH DRAWING", "Accuracy", "3"), c.expected);
    }
    // A missing key yields the default, and the default is also cut: 26 letters become the first
    // 19, "a" through "s".
    EXPECT_EQ(Read_Ini("kurvo.ini", "GRAPH DRAWING", "Speed", "abcdefghijklmnopqrstuvwxyz"), "abcdefghijklmnopqrs");
}

TEST_F(SettingsFileTest, WriteIniStoresInTheConfigurationFolder)
{
    const TestFolder home;
    // The folder "new/config" does not exist yet, so this also shows Write_Ini making the missing
    // folders.
    qputenv("XDG_CONFIG_HOME", QByteArray::fromStdString((home / "new" / "config").string()));

    Write_Ini("GRAPH DRAWING", "Accuracy", "2", "kurvo.ini");

    // The file holds exactly the section header and one key line, each ending in a single newline.
    EXPECT_EQ(readBytes(home / "new" / "config" / "kurvo.ini"), "[GRAPH DRAWING]\nAccuracy=2\n");
    EXPECT_EQ(Read_Ini("kurvo.ini", "GRAPH DRAWING", "Accuracy", "3"), "2");
}

TEST_F(SettingsFileTest, WriteIniRefusedGoesUnnoticed)
{
    // A file where the configuration folder should be: no folder can be made, as root either.
    writeBytes(config_ / "blocked", "");
    qputenv("XDG_CONFIG_HOME", QByteArray::fromStdString((config_ / "blocked" / "config").string()));
    kurvo::ui::setFatalReportHandler([](const QString &) {});

    // Making a folder under a regular file fails, and Write_Ini lets no exception out.
    EXPECT_NO_THROW(Write_Ini("GRAPH DRAWING", "Accuracy", "1", "kurvo.ini"));
    // Reading then finds no file and yields the default "3".
    EXPECT_EQ(Read_Ini("kurvo.ini", "GRAPH DRAWING", "Accuracy", "3"), "3");
    // The failed write left nothing in the folder, not even an empty file.
    EXPECT_EQ(entryNames(config_.path()), std::set<std::string>{"blocked"});
}

TEST_F(SettingsFileTest, WriteIniFailureIsFatalWithCodeM)
{
    QString report;
    kurvo::ui::setFatalReportHandler([&report](const QString &message) { report = message; });

    // A value holding a line break makes Write_Ini end the program: the handler gets the report
    // and ProgramEnded is thrown.
    EXPECT_THROW(Write_Ini("GRAPH DRAWING", "Accuracy", "1\n", "kurvo.ini"), kurvo::ui::ProgramEnded);

    EXPECT_TRUE(report.contains(QStringLiteral("Error Code: M\r\r"))) << report.toStdString();
    EXPECT_TRUE(report.contains(QStringLiteral("Invalid procedure call or argument")));
    // The failed write leaves no settings file behind.
    EXPECT_FALSE(std::filesystem::exists(settingsFile()));
}

TEST_F(SettingsFileTest, AccuracyBecomesTheSamplingStep)
{
    struct Case {
        const char *name;
        std::optional<std::string> file;
        std::int64_t stepBefore;
        std::int64_t stepAfter;
    };
    const auto stored = [](const std::string &value) { return "[GRAPH DRAWING]\nAccuracy=" + value + "\n"; };
    // Steps are raw FixedPoint values. Accuracy 1 gives 1000, 2 gives 100 and 3 gives 10, and a
    // missing file or key gives 10. A value matching no accuracy, such as "9" or "2.0", leaves a
    // nonzero step as it was, but replaces a zero step with 10.
    const Case cases[] = {
        {"no file", std::nullopt, 0, 10},
        {"no key", "[GRAPH DRAWING]\nSpeed=1\n", 1000, 10},
        {"1", stored("1"), 0, 1000},
        {"2", stored("2"), 10, 100},
        {"3", stored("3"), 1000, 10},
        {"empty", stored(""), 100, 100},
        {"leading zero", stored("02"), 100, 100},
        {"fraction", stored("2.0"), 1000, 1000},
        {"no such accuracy", stored("9"), 100, 100},
        {"over 19 characters", stored("30000000000000000000000"), 100, 100},
        {"no match at the first reading", stored("9"), 0, 10},
        {"empty at the first reading", stored(""), 0, 10},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Removing the file first keeps one case's file from reaching the next.
        std::filesystem::remove(settingsFile());
        if (c.file)
            writeBytes(settingsFile(), *c.file);
        FixedPoint step = FixedPoint::fromRaw(c.stepBefore);
        applyAccuracySetting(step);
        EXPECT_EQ(step.raw(), c.stepAfter);
        // applyAccuracySetting neither creates a missing file nor removes an existing one.
        EXPECT_EQ(std::filesystem::exists(settingsFile()), c.file.has_value());
    }
}

TEST(AccuracyOption, SelectsTheStoredOptionOrTheSlowOne)
{
    struct Case {
        const char *stored;
        const char *separator;
        int option;
    };
    // Only the given separator counts as a decimal point: "2,0" with "," gives 2, but "2.0" with
    // "," gives 3. Blanks around the number are accepted. The fraction cases fit rounding halves
    // to even: 1.5 and 2.5 give 2, while 3.5 would give 4, which is outside 1 to 3 and falls to 3
    // like any other bad value.
    const Case cases[] = {
        {"1", ".", 1},   {"2", ".", 2},   {"3", ".", 3},   {"02", ".", 2},    {"2.5", ".", 2}, {"1.5", ".", 2},
        {"2,0", ",", 2}, {" 1 ", ".", 1}, {"3.5", ".", 3}, {"0", ".", 3},     {"4", ".", 3},   {"-1", ".", 3},
        {"", ".", 3},    {"abc", ".", 3}, {"2.0", ",", 3}, {"40000", ".", 3},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.stored) + " with " + c.separator);
        EXPECT_EQ(accuracyOption(c.stored, c.separator), c.option);
    }
}

} // namespace
