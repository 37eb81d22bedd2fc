// `kurvo --table`: its arguments, its output and its exit statuses.
#include "app/command_line.h"
#include "app/table_output.h"
#include "command_run.h"
#include "program_run.h"

#include <gtest/gtest.h>

#include <QString>
#include <QTemporaryDir>

#include <cstdio>
#include <string>
#include <vector>

using kurvo::testing::ProgramRun;
using kurvo::testing::runKurvo;
using kurvo::testing::withoutDisplay;
using Mode = CommandLine::Mode;

namespace {

using TableRun = kurvo::testing::CommandRun;

TableRun runTableOf(const TableOptions &options)
{
    return kurvo::testing::runCommand(runTable, options);
}

} // namespace

TEST(TableCommand, ReadsItsOptionsAndExpressions)
{
    const CommandLine command = parseCommandLine(
        {"Sin(x)", "--from", "-0.5", "--table", "--step=0.25", "--to", "1e0", "--", "-x", "--step"}, ",");
    ASSERT_EQ(command.mode, Mode::Table) << command.error;
    const TableOptions &options = command.tableOptions;
    EXPECT_EQ(options.from, "-0.5");
    EXPECT_EQ(options.to, "1e0");
    EXPECT_EQ(options.step, "0.25");
    EXPECT_EQ(options.expressions, (std::vector<std::string>{"Sin(x)", "-x", "--step"}));

    // The table of the start-up scale: 21 lines from -10 to 10.
    const TableOptions defaults = parseCommandLine({"--table"}, ".").tableOptions;
    EXPECT_EQ(defaults.from, "-10");
    EXPECT_EQ(defaults.to, "10");
    EXPECT_EQ(defaults.step, "1");
    EXPECT_TRUE(defaults.expressions.empty());
    EXPECT_EQ(parseCommandLine({"--table", "--help"}, ".").mode, Mode::Help);
}

// Wrong arguments and ranges that give no table are usage errors (exit status 2), found
// before anything is printed.
TEST(TableCommand, WrongArgumentsAndBadRangesAreUsageErrors)
{
    struct Case {
        std::vector<std::string> arguments;
        std::string error;
    };
    const Case cases[] = {
        {{"--from", "1", "x"}, "--from and --to go with --table, --points or --area"},
        {{"--export", "a.png", "--step", "1"}, "--step goes with --table"},
        {{"--table", "--export", "a.png"}, "--export does not go with --table"},
        {{"--table", "--scale", "5"}, "--scale does not go with --table"},
        {{"--table", "--bogus"}, "unknown option --bogus"},
        {{"--table", "--from"}, "--from needs a value"},
        {{"--table=1"}, "--table takes no value"},
        {{"--table", "1", "2", "3", "4", "5", "6", "7", "8", "9"}, "at most 8 expressions"},
        // The range's messages name the options.
        {{"--table", "--step", "0"}, "--step must not be 0"},
        {{"--table", "--from", "1", "--to", "0"}, "--step goes the wrong way: from 1 to 0 it must be below 0"},
        {{"--table", "--step", "0.000001"},
         "The table would have 20000001 lines; at most 10000001 are allowed: a larger --step or a shorter range"},
        {{"--table", "--to", "1,5"}, "--to is not a number: '1,5'"},
        {{"--table", "--from", "1e308"}, "--from is too large: '1e308' (at most 18 digits before the point)"},
        {{"--table", "--step", "1e-19"}, "--step has too many decimals: '1e-19' (at most 18)"},
        {{"--table", "--from", "-1000", "--step", "1e-15"},
         "--from '-1000' needs 19 digits at the 15 decimals of --step '1e-15'; at most 18 are allowed"},
        // A second value would silently replace the first.
        {{"--table", "--from", "1", "--from=2"}, "--from is given twice ('1' and '2'): give it once"},
        {{"--table", "--rows", "a.kurvo", "--step", "1", "--rows", "a.kurvo"},
         "--rows is given twice ('a.kurvo' and 'a.kurvo'): give it once"},
    };
    for (const Case &c : cases) {
        const CommandLine command = parseCommandLine(c.arguments, ",");
        EXPECT_EQ(command.mode, Mode::UsageError) << c.arguments.front();
        EXPECT_EQ(command.error, c.error);
    }
}

TEST(TableCommand, PrintsAHeaderAndALineForEachX)
{
    TableOptions options;
    options.from = "0.1";
    options.to = "0.3";
    options.step = "0.1";
    options.expressions = {"x * 10", "x > 0.15"};
    const TableRun run = runTableOf(options);
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out,
              "x\tx * 10\tx > 0.15\n"
              "0.1\t1\t0\n"
              "0.2\t2\t-1\n"
              "0.3\t3\t-1\n");
    EXPECT_EQ(run.err, "");
}

// A failing cell holds the error's description; the rest of the table is still printed and
// the exit status is 1.
TEST(TableCommand, AFailingCellHoldsItsErrorAndTheStatusIsOne)
{
    TableOptions options;
    options.from = "-1";
    options.to = "1";
    options.expressions = {"1 / x", "x"};
    const TableRun run = runTableOf(options);
    EXPECT_EQ(run.status, kExitExpressionFailed);
    EXPECT_EQ(run.out,
              "x\t1 / x\tx\n"
              "-1\t-1\t-1\n"
              "0\tDivision by zero\t0\n"
              "1\t1\t1\n");
    EXPECT_EQ(run.err, "");
}

// A table longer than the output's chunks streams out whole and in order.
TEST(TableCommand, ALongTableStreamsOutWhole)
{
    TableOptions options;
    options.from = "0";
    options.to = "100";
    options.step = "0.001";
    options.expressions = {"x * 2"};
    const TableRun run = runTableOf(options);
    ASSERT_EQ(run.status, 0);
    std::vector<std::string> lines;
    for (std::size_t start = 0; start < run.out.size();) {
        const std::size_t end = run.out.find('\n', start);
        ASSERT_NE(end, std::string::npos);
        lines.push_back(run.out.substr(start, end - start));
        start = end + 1;
    }
    ASSERT_EQ(lines.size(), 100'002u);
    EXPECT_EQ(lines[1], "0\t0");
    EXPECT_EQ(lines[50'001], "50\t100");
    EXPECT_EQ(lines[100'001], "100\t200");
}

// --rows: the row file's ticked rows with text are the columns, the expressions over its
// rows from the top; a file that cannot be used is status 2 with its message, and no table.
TEST(TableCommand, RowFileGivesTheColumns)
{
    const CommandLine command = parseCommandLine({"--table", "--rows", "a.kurvo", "Cos(x)"}, ".");
    ASSERT_EQ(command.mode, Mode::Table) << command.error;
    EXPECT_EQ(command.tableOptions.rowsFile, "a.kurvo");
    EXPECT_EQ(parseCommandLine({"--table", "--rows="}, ".").error, "--rows needs a file name");
    EXPECT_EQ(parseCommandLine({"--rows", "a.kurvo"}, ".").error,
              "--rows goes with --export FILE, --table or --points");

    const QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const std::string file = folder.filePath(QStringLiteral("table_rows.kurvo")).toStdString();
    std::FILE *rows = std::fopen(file.c_str(), "w");
    ASSERT_NE(rows, nullptr);
    std::fputs(R"({"format": "kurvo-rows", "version": 1, "scale": "5", "rows": [
        {"text": "x * 2", "ticked": true}, {"text": "x * 3", "ticked": true},
        {"text": "x * 4", "ticked": false}, {"text": "", "ticked": true},
        {"text": "1 / x", "ticked": true}]})",
               rows);
    std::fclose(rows);

    TableOptions options;
    options.from = "0";
    options.to = "1";
    options.rowsFile = file;
    TableRun run = runTableOf(options);
    EXPECT_EQ(run.status, kExitExpressionFailed);
    EXPECT_EQ(run.out, "x\tx * 2\tx * 3\t1 / x\n0\t0\t0\tDivision by zero\n1\t2\t3\t1\n");

    // Row 1 replaced, row 3 replaced and ticked, row 4 given empty: no column.
    options.expressions = {"x - 1", "x * 3", "x * 5", ""};
    run = runTableOf(options);
    EXPECT_EQ(run.out, "x\tx - 1\tx * 3\tx * 5\t1 / x\n0\t-1\t0\t0\tDivision by zero\n1\t0\t3\t5\t1\n");

    options.rowsFile = folder.filePath(QStringLiteral("no such.kurvo")).toStdString();
    run = runTableOf(options);
    EXPECT_EQ(run.status, kExitUsage);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, "kurvo: The row file \"" + options.rowsFile + "\" cannot be read: No such file or directory.\n");
}

// The program itself with no display at all: the table and the statuses reach the shell,
// and a usage error is the only output (on standard error).
TEST(TableCommand, TheProgramNeedsNoDisplay)
{
    struct Case {
        QStringList arguments;
        int status;
        std::string out, err;
    };
    const Case cases[] = {
        {{"--table", "--from", "0", "--to", "1", "--step", "0.5", "x * 2"}, 0, "x\tx * 2\n0\t0\n0.5\t1\n1\t2\n", ""},
        {{"--table", "--from", "0", "--to", "0", "Log(x)"},
         1,
         "x\tLog(x)\n0\tInvalid procedure call or argument: 'Log'\n",
         ""},
        {{"--table", "--step", "0", "x"},
         2,
         "",
         "kurvo: --step must not be 0\nTry 'kurvo --help' for more information.\n"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.arguments.join(u' ').toStdString());
        const ProgramRun run = runKurvo(c.arguments, withoutDisplay());
        EXPECT_EQ(run.exitCode, c.status);
        EXPECT_EQ(run.out.toStdString(), c.out);
        EXPECT_EQ(run.err.toStdString(), c.err);
    }
}
