#include "plot/value_table.h"

#include "eval/script_error.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

using kurvo::eval::Value;
using kurvo::plot::RangeNames;
using kurvo::plot::TableCell;
using kurvo::plot::TableRange;
using kurvo::plot::ValueTable;

namespace {

constexpr RangeNames kNames{"From", "To", "Step"};

} // namespace

// A cell holds what the drawing would draw at that x: only numbers, Empty as 0, Booleans as
// -1 and 0; anything else is no number, and a failure holds the error's description without
// stopping the cells beside it or the lines after it.
TEST(ValueTable, CellsFollowTheDrawingsValueRules)
{
    ValueTable table(TableRange::read("-1", "1", "1", kNames),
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
    ValueTable table(TableRange::read("-40000.25", "40000", "1234.75", kNames), expressions);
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
    ValueTable table(TableRange::read("0", "0.3", "0.1", kNames), {"x * 3", "1 / (x - 0.2)"});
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
