#include "plot/value_table.h"

#include "common/failure.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

using kurvo::Failure;
using kurvo::eval::Value;
using kurvo::plot::kMaxTableLines;
using kurvo::plot::TableCell;
using kurvo::plot::TableRange;
using kurvo::plot::ValueTable;

namespace {

// The decimal text of n / 10^places, as a person writes it.
std::string decimal(std::int64_t n, int places)
{
    std::string digits = std::to_string(std::llabs(n));
    if (digits.size() <= static_cast<std::size_t>(places))
        digits.insert(0, static_cast<std::size_t>(places) + 1 - digits.size(), '0');
    std::string text = digits.substr(0, digits.size() - places);
    std::string fraction = digits.substr(digits.size() - places);
    fraction.erase(fraction.find_last_not_of('0') + 1);
    if (!fraction.empty())
        text += "." + fraction;
    return (n < 0 ? "-" : "") + text;
}

std::string rangeError(const char *from, const char *to, const char *step)
{
    try {
        TableRange::read(from, to, step);
    } catch (const Failure &failure) {
        return failure.what();
    }
    return "";
}

} // namespace

// Every x is From + i x Step worked out exactly: none drifts as repeated additions of a
// double would, and each is written as typed.
TEST(ValueTable, XRunsInExactStepsOverTheLongestTable)
{
    const TableRange range = TableRange::read("-5000", "5000", "0.001");
    ASSERT_EQ(range.lineCount(), kMaxTableLines);
    double added = -5000;
    int drifted = 0;
    for (std::int64_t i = 0; i < range.lineCount(); ++i) {
        const std::string text = range.xText(i);
        ASSERT_EQ(text, decimal(-5'000'000 + i, 3)) << "line " << i;
        if (i % 1009 == 0) {
            // The nearest double to the text, as a number literal reads it.
            const double nearest = std::strtod(text.c_str(), nullptr);
            const Value x = range.xValue(i);
            ASSERT_EQ(x.type() == kurvo::eval::ValueType::Double ? x.asDouble() : x.toDouble(), nearest) << text;
            drifted += added != nearest;
        }
        added += 0.001;
    }
    EXPECT_GT(drifted, 0); // what repeated additions do
    EXPECT_EQ(range.xText(range.lineCount() - 1), "5000");
}

TEST(ValueTable, RangesEndAtTheLastXThatDoesNotPassTo)
{
    struct Case {
        const char *from, *to, *step;
        std::vector<std::string> xs;
    };
    const Case cases[] = {
        {"0.1", "0.3", "0.1", {"0.1", "0.2", "0.3"}}, // doubles would end at 0.2
        {"0", "1", "0.3", {"0", "0.3", "0.6", "0.9"}},
        {"1", "-1", "-0.5", {"1", "0.5", "0", "-0.5", "-1"}},
        {"2", "2", "-7", {"2"}},
        {" 1e-2", "0.03 ", "1E-2", {"0.01", "0.02", "0.03"}},
        {"-0.000000000000000001", "0", "0.000000000000000001", {"-0.000000000000000001", "0"}},
        {"-999999999999999999",
         "999999999999999999",
         "999999999999999999",
         {"-999999999999999999", "0", "999999999999999999"}},
        {"1.50", "2.5000", "0.500", {"1.5", "2", "2.5"}},
    };
    for (const Case &c : cases) {
        const TableRange range = TableRange::read(c.from, c.to, c.step);
        std::vector<std::string> xs;
        for (std::int64_t i = 0; i < range.lineCount(); ++i)
            xs.push_back(range.xText(i));
        EXPECT_EQ(xs, c.xs) << c.from << " " << c.to << " " << c.step;
    }
}

TEST(ValueTable, RangesThatGiveNoTableAreRefused)
{
    struct Case {
        const char *from, *to, *step, *error;
    };
    const Case cases[] = {
        {"0", "1", "0", "Step must not be 0"},
        {"0", "1", "-0.0", "Step must not be 0"},
        {"0", "1", "-0.1", "Step goes the wrong way: from 0 to 1 it must be above 0"},
        {"5", "-5", "1", "Step goes the wrong way: from 5 to -5 it must be below 0"},
        {"0", "10", "0.000001", ""}, // exactly the most lines
        {"0", "10.0000009", "0.000001", ""},
        {"0", "10.000001", "0.000001",
         "The table would have 10000002 lines; at most 10000001 are allowed: a larger Step or a shorter range"},
        {"abc", "1", "1", "From is not a number: 'abc'"},
        {"0", "1,5", "1", "To is not a number: '1,5'"},
        {"0", "1", "", "Step is not a number: ''"},
        {"0", "1", "0x1", "Step is not a number: '0x1'"},
        {"0", "1", "1e-19", "From, To and Step need at most 18 digits each, counted to the finest decimal among them"},
        {"1e18", "0", "-1", "From, To and Step need at most 18 digits each, counted to the finest decimal among them"},
        {"1000", "0", "-0.000000000000001",
         "From, To and Step need at most 18 digits each, counted to the finest decimal among them"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(rangeError(c.from, c.to, c.step), c.error) << c.from << " " << c.to << " " << c.step;
    // 10 / 0.000001 is 10,000,000 steps: one line more than that is the limit itself.
    EXPECT_EQ(TableRange::read("0", "9.999999", "0.000001").lineCount(), kMaxTableLines - 1);
}

// A cell holds what the drawing would draw at that x: only numbers, Empty as 0, Booleans as
// -1 and 0; anything else is no number, and a failure holds the error's description without
// stopping the cells beside it or the lines after it.
TEST(ValueTable, CellsFollowTheDrawingsValueRules)
{
    ValueTable table(TableRange::read("-1", "1", "1"),
                     {"1 / x", "", "x > 0", "\"text\"", "Null", "x * 2.5", "Sqr(x)", "Sin("});
    std::vector<TableCell> cells;
    std::vector<std::string> texts;
    std::vector<bool> fine;
    for (std::int64_t line = 0; line < table.lineCount(); ++line) {
        fine.push_back(table.computeLine(line, cells));
        std::string text;
        for (const TableCell &cell : cells) {
            kurvo::plot::appendCellText(cell, text);
            text += '|';
        }
        texts.push_back(text);
    }
    EXPECT_EQ(texts,
              (std::vector<std::string>{
                  "-1|0|0|||-2.5|Invalid procedure call or argument: 'Sqr'|Syntax error|",
                  "Division by zero|0|0|||0|0|Syntax error|",
                  "1|0|-1|||2.5|1|Syntax error|",
              }));
    EXPECT_EQ(fine, (std::vector<bool>{false, false, false}));
    EXPECT_EQ(cells[2].kind, TableCell::Kind::Number);
    EXPECT_EQ(cells[3].kind, TableCell::Kind::NoNumber);
    EXPECT_EQ(cells[7].kind, TableCell::Kind::Failed);
}

// x is set without a statement per line, yet every cell is exactly what the statement
// "x = <the line's x>" followed by the expression gives on an evaluator of its own, value
// for value and error for error, whichever order the lines are asked for in.
TEST(ValueTable, CellsAreThoseOfTheStatementWithTheLinesX)
{
    const std::vector<std::string> expressions = {
        "Sin(x) * Exp(x / 3)", "VarType(x)", "x * x * x", "x \\ 7", "Len(CStr(x))", "CInt(x) * 2000", "Log(x)",
    };
    ValueTable table(TableRange::read("-40000.25", "40000", "1234.75"), expressions);
    ScriptControl referee;
    referee.ExecuteStatement("Dim x");
    std::vector<TableCell> cells;
    for (std::int64_t i = table.lineCount() - 1; i >= 0; --i) {
        table.computeLine(i, cells);
        referee.ExecuteStatement("x = " + table.range().xText(i));
        for (std::size_t c = 0; c < expressions.size(); ++c) {
            SCOPED_TRACE(expressions[c] + " at " + table.range().xText(i));
            try {
                const Value value = referee.EvalValue(expressions[c]);
                ASSERT_EQ(cells[c].kind, TableCell::Kind::Number) << cells[c].error;
                EXPECT_EQ(cells[c].number, value.toDouble());
            } catch (const kurvo::eval::ScriptError &) {
                ASSERT_EQ(cells[c].kind, TableCell::Kind::Failed);
                EXPECT_EQ(cells[c].error, referee.errorDescription().toStdString());
            }
        }
    }
}

TEST(ValueTable, WritesTabSeparatedLines)
{
    ValueTable table(TableRange::read("0", "0.3", "0.1"), {"x * 3", "1 / (x - 0.2)"});
    std::string text;
    table.appendHeaderText(text);
    bool allFine = true;
    for (std::int64_t line = 0; line < table.lineCount(); ++line)
        allFine = table.appendLineText(line, text) && allFine;
    EXPECT_EQ(text,
              "x\tx * 3\t1 / (x - 0.2)\n"
              "0\t0\t-5\n"
              "0.1\t0.30000000000000004\t-10\n"
              "0.2\t0.6000000000000001\tDivision by zero\n"
              "0.3\t0.8999999999999999\t10.000000000000002\n");
    EXPECT_FALSE(allFine);
}
