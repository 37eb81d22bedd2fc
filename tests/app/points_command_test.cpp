// `kurvo --points` and `kurvo --area`: their arguments, their output and their exit statuses.
#include "app/command_line.h"
#include "app/points_output.h"
#include "command_run.h"
#include "program_run.h"

#include <gtest/gtest.h>

#include <QString>
#include <QTemporaryDir>

#include <cstdio>
#include <string>
#include <vector>

using kurvo::testing::CommandRun;
using kurvo::testing::ProgramRun;
using kurvo::testing::runCommand;
using kurvo::testing::runKurvo;
using kurvo::testing::withoutDisplay;
using Mode = CommandLine::Mode;

TEST(PointsCommand, ReadsItsOptions)
{
    CommandLine command = parseCommandLine(
        {"x", "--points", "--scale", "5", "--accuracy=1", "--from", "-2.5", "--rows", "a.kurvo", "--", "-x"}, ".");
    ASSERT_EQ(command.mode, Mode::Points) << command.error;
    const PointsOptions &points = command.pointsOptions;
    EXPECT_EQ(points.scale, "5");
    EXPECT_TRUE(points.scaleGiven);
    EXPECT_EQ(points.accuracy, 1);
    EXPECT_EQ(points.from, -2.5);
    EXPECT_FALSE(points.to);
    EXPECT_EQ(points.rowsFile, "a.kurvo");
    EXPECT_EQ(points.expressions, (std::vector<std::string>{"x", "-x"}));

    command = parseCommandLine({"--area", "--from", "1", "--to=0", "x", "Sin(x)"}, ".");
    ASSERT_EQ(command.mode, Mode::Area) << command.error;
    EXPECT_EQ(command.areaOptions.from, 1);
    EXPECT_EQ(command.areaOptions.to, 0);
    EXPECT_EQ(command.areaOptions.expressions, (std::vector<std::string>{"x", "Sin(x)"}));
}

TEST(PointsCommand, WrongArgumentsAreUsageErrors)
{
    struct Case {
        std::vector<std::string> arguments;
        std::string error;
    };
    const Case cases[] = {
        {{"--points", "--step", "1"}, "--step does not go with --points"},
        {{"--points", "--join"}, "--join does not go with --points"},
        {{"--points", "--from", "1,5"}, "--from takes a number with a point, not '1,5'"},
        {{"--points", "--from", "2", "--to", "1"},
         "--points searches from a smaller x to a larger one, not from 2 to 1"},
        {{"--area", "--from", "0", "x"}, "--area needs --from and --to"},
        {{"--area", "--from", "0", "--to", "1"}, "--area takes one expression, or two for the area between them"},
        {{"--area", "--from", "0", "--to", "1", "x", "x", "x"},
         "--area takes one expression, or two for the area between them"},
        {{"--area", "--from", "0", "--to", "inf", "x"}, "--to takes a number with a point, not 'inf'"},
        {{"--area", "--scale", "5"}, "--scale does not go with --area"},
    };
    for (const Case &c : cases) {
        const CommandLine command = parseCommandLine(c.arguments, ",");
        EXPECT_EQ(command.mode, Mode::UsageError) << c.arguments.front();
        EXPECT_EQ(command.error, c.error);
    }
}

// Lines by row, then kind, then x; an intersection and a coincide name the other row.
TEST(PointsCommand, PrintsAHeaderAndALineForEachPoint)
{
    PointsOptions options;
    options.accuracy = 3;
    options.from = -3;
    options.to = 3;
    options.expressions = {"x * x - 1", "1 - x"};
    CommandRun run = runCommand(runPoints, options);
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.out,
              "kind\trow\twith\tx\ty\n"
              "root\t1\t\t-1\t0\n"
              "root\t1\t\t1\t0\n"
              "minimum\t1\t\t0\t-1\n"
              "intersection\t1\t2\t-2\t3\n"
              "intersection\t1\t2\t1\t0\n"
              "root\t2\t\t1\t0\n");

    // The same curve twice: one interval, its ends as x and y, and no intersection.
    options.expressions = {"(x + 1) ^ 2", "x ^ 2 + 2 * x + 1"};
    run = runCommand(runPoints, options);
    EXPECT_NE(run.out.find("\ncoincide\t1\t2\t-3\t3\n"), std::string::npos) << run.out;
    EXPECT_EQ(run.out.find("intersection"), std::string::npos) << run.out;

    // The default range is the scale's; a row using Rnd is left out with a note, and the
    // points beyond the limit are counted.
    options = PointsOptions();
    options.accuracy = 3;
    options.scale = "1";
    options.expressions = {"Rnd", "Sin(1000 * x)"};
    run = runCommand(runPoints, options);
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.err,
              "kurvo: row 1 is left out: it uses Rnd, so its values change at each x\n"
              "kurvo: row 2: 537 more roots than the 100 listed\n"
              "kurvo: row 2: 218 more minima than the 100 listed\n"
              "kurvo: row 2: 218 more maxima than the 100 listed\n");
    EXPECT_EQ(run.out.find("\t1\t"), std::string::npos) << run.out;
}

// --rows: the row file's rows that show values are searched, at its scale unless --scale
// is given; a file that cannot be used is status 2 with its message.
TEST(PointsCommand, SearchesTheRowFilesRows)
{
    const QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const std::string file = folder.filePath(QStringLiteral("points_rows.kurvo")).toStdString();
    std::FILE *rows = std::fopen(file.c_str(), "w");
    ASSERT_NE(rows, nullptr);
    std::fputs(R"({"format": "kurvo-rows", "version": 1, "scale": "2", "rows": [
        {"text": "x - 1.5", "ticked": true}, {"text": "x - 0.5", "ticked": false},
        {"text": "x - 2.5", "ticked": true}]})",
               rows);
    std::fclose(rows);

    PointsOptions options;
    options.accuracy = 1;
    options.rowsFile = file;
    CommandRun run = runCommand(runPoints, options);
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, "kind\trow\twith\tx\ty\nroot\t1\t\t1.5\t0\n");

    options.scale = "3";
    options.scaleGiven = true;
    run = runCommand(runPoints, options);
    EXPECT_EQ(run.out, "kind\trow\twith\tx\ty\nroot\t1\t\t1.5\t0\nroot\t3\t\t2.5\t0\n");

    options.rowsFile = folder.filePath(QStringLiteral("no such.kurvo")).toStdString();
    run = runCommand(runPoints, options);
    EXPECT_EQ(run.status, kExitUsage);
    EXPECT_EQ(run.out, "");
    EXPECT_NE(run.err.find("no such.kurvo"), std::string::npos) << run.err;
}

// The program itself with no display: the lines and the statuses reach the shell.
TEST(PointsCommand, TheProgramNeedsNoDisplay)
{
    struct Case {
        QStringList arguments;
        int status;
        std::string out, err;
    };
    const Case cases[] = {
        {{"--points", "--accuracy", "1", "--scale", "2", "x - 0.25", "Tan(x)"},
         0,
         "kind\trow\twith\tx\ty\nroot\t1\t\t0.25\t0\nintersection\t1\t2\t-0.818503471\t-1.068503471\n"
         "root\t2\t\t0\t0\n",
         ""},
        {{"--area", "--from", "-1", "--to", "2", "x * x"}, 0, "", ""},
        {{"--area", "--from", "0", "--to", "1", "--", "-x", "Log(x - 0.5)"},
         1,
         "",
         "kurvo: no area: a row fails or gives no number at x = 0.0"},
        {{"--points", "--accuracy", "4"},
         2,
         "",
         "kurvo: --accuracy takes 1, 2 or 3, not '4'\nTry 'kurvo --help' for more information.\n"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.arguments.join(u' ').toStdString());
        const ProgramRun run = runKurvo(c.arguments, withoutDisplay());
        EXPECT_EQ(run.exitCode, c.status);
        EXPECT_EQ(run.out.toStdString().substr(0, c.out.size()), c.out);
        EXPECT_EQ(run.err.toStdString().substr(0, c.err.size()), c.err);
    }
}

// The area and its error, tab-separated: Sin(x) over 0..pi is 2, the error rounded up to a
// digit (the sums' rounding) and the area cut where it ends.
TEST(PointsCommand, PrintsTheAreaAndItsError)
{
    AreaOptions options;
    options.from = 0;
    options.to = 3.141592653589793;
    options.expressions = {"Sin(x)"};
    CommandRun run = runCommand(runArea, options);
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.out, "2\t3e-14\n");

    // A first digit 1 keeps a second one.
    options.from = 1;
    options.to = 2.718281828459045;
    options.expressions = {"1 / x"};
    run = runCommand(runArea, options);
    EXPECT_EQ(run.out, "1\t1.2e-14\n");
}
