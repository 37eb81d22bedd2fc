#include "plot/pointer_values.h"

#include "eval/script_control.h"
#include "eval/script_error.h"
#include "plot/readout.h"

#include <gtest/gtest.h>

#include <array>
#include <map>
#include <string>
#include <vector>

using kurvo::FixedPoint;
using kurvo::plot::PointerValues;
using kurvo::plot::TableCell;

namespace {

// Rows ticked with these texts, the others empty and unticked.
kurvo::RowSet tickedRows(const std::map<int, std::string> &texts)
{
    kurvo::RowSet rows;
    for (const auto &[row, text] : texts)
        rows.rows.at(static_cast<std::size_t>(row)) = {text, true};
    return rows;
}

std::string readoutNumber(double value, const char *separator)
{
    std::string text = "[";
    kurvo::plot::appendReadoutNumber(text, value, separator);
    return text + "]";
}

} // namespace

// Only ticked rows with more than blanks have values, top to bottom.
TEST(PointerValues, RowsAreTheTickedRowsWithText)
{
    const std::array<std::string, 8> texts = {"x", "Sin(x)", "", " \t ", "Cos(x)", "2 * x", "x & \"a\"", "1 / x"};
    const std::array<bool, 8> ticked = {true, false, true, true, true, false, true, true};
    kurvo::RowSet rows;
    for (std::size_t i = 0; i < texts.size(); ++i)
        rows.rows[i] = {texts[i], ticked[i]};
    const PointerValues values(rows);
    EXPECT_EQ(values.rows(), (std::vector<int>{0, 4, 6, 7}));
}

// Values are written as the read-out writes co-ordinates, with its separator; a value beyond
// the read-out's four decimals' range in the shortest text that reads back.
TEST(PointerValues, NumbersAreWrittenAsTheReadoutWritesThem)
{
    EXPECT_EQ(readoutNumber(0.84147098480789650, "."), "[0.8415]");
    EXPECT_EQ(readoutNumber(-2.5, ","), "[-2,5]");
    EXPECT_EQ(readoutNumber(0.03125, "."), "[0.0312]");
    EXPECT_EQ(readoutNumber(-0.00004, "."), "[0]");
    EXPECT_EQ(readoutNumber(9.1e14, "."), "[910000000000000]");
    EXPECT_EQ(readoutNumber(1.5e20, ","), "[1,5e+20]");
    EXPECT_EQ(readoutNumber(-1e300, "."), "[-1e+300]");
}

// Each row's cell and text at the pointer's x: the drawing's values (Booleans -1 and 0, text
// no value), a failure as its description, and a line of x and the texts for the clipboard.
TEST(PointerValues, WorksOutEachRowAtThePointersX)
{
    PointerValues values(
        tickedRows({{0, "Sin(x)"}, {2, "x > 0"}, {3, "x & \"a\""}, {5, "1 / (x - 0.5)"}, {7, "Sqr(x"}}));
    values.compute(FixedPoint::fromDouble(0.5), ",");
    EXPECT_EQ(values.texts(), (std::vector<std::string>{"0,4794", "-1", "", "Division by zero", "Expected ')'"}));
    EXPECT_EQ(values.cells()[2].kind, TableCell::Kind::NoNumber);
    EXPECT_EQ(values.cells()[3].kind, TableCell::Kind::Failed);
    EXPECT_EQ(values.line(), "0,5\t0,4794\t-1\t\tDivision by zero\tExpected ')'");

    // The same evaluator at another x: the failure is gone, the texts are those of that x.
    values.compute(FixedPoint::fromDouble(-1.25), ".");
    EXPECT_EQ(values.line(), "-1.25\t-0.949\t0\t\t-0.5714\tExpected ')'");
}

// x is what the statement "x = <the read-out's x>" sets: a whole number an Integer or a Long,
// anything else the nearest Double to the decimal, so each value is the referee's.
TEST(PointerValues, XIsThatOfTheStatementWithTheReadoutsText)
{
    const std::vector<std::string> texts = {"VarType(x)", "x * 3", "x \\ 1", "Exp(x / 10)", "CInt(x) * 2"};
    kurvo::RowSet rows;
    for (std::size_t i = 0; i < texts.size(); ++i)
        rows.rows.at(i) = {texts[i], true};
    PointerValues values(rows);
    ScriptControl referee;
    referee.ExecuteStatement("Dim x");
    for (const double x : {2.0, -7.0, 0.1, -3.3333, 99.9999, 40000.0}) {
        const FixedPoint at = FixedPoint::fromDouble(x);
        values.compute(at, ".");
        referee.ExecuteStatement("x = " + at.toText("."));
        for (std::size_t i = 0; i < texts.size(); ++i) {
            SCOPED_TRACE(texts[i] + " at " + at.toText("."));
            const TableCell &cell = values.cells()[i];
            try {
                const double value = referee.EvalValue(texts[i]).toDouble();
                ASSERT_EQ(cell.kind, TableCell::Kind::Number) << cell.error;
                EXPECT_EQ(cell.number, value);
            } catch (const kurvo::eval::ScriptError &) {
                ASSERT_EQ(cell.kind, TableCell::Kind::Failed);
                EXPECT_EQ(cell.error, referee.errorDescription().toStdString());
            }
        }
    }
}
