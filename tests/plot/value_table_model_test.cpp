#include "plot/value_table_model.h"

#include "common/failure.h"
#include "plot/table_csv.h"
#include "qstring_printer.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

using kurvo::plot::RangeNames;
using kurvo::plot::TableRange;
using kurvo::plot::ValueTable;
using kurvo::plot::ValueTableModel;

namespace {

// As the dialog calls its boxes.
constexpr RangeNames kNames{"From", "To", "Step"};

const kurvo::plot::RowColours kColours = {Qt::black,   Qt::blue,   Qt::green, Qt::red,
                                          Qt::magenta, Qt::yellow, Qt::cyan,  Qt::gray};

// Rows ticked with these texts, the others empty and unticked.
kurvo::RowSet tickedRows(const std::map<int, std::string> &texts)
{
    kurvo::RowSet rows;
    for (const auto &[row, text] : texts)
        rows.rows.at(static_cast<std::size_t>(row)) = {text, true};
    return rows;
}

QString shown(const ValueTableModel &model, int row, int column)
{
    return model.data(model.index(row, column), Qt::DisplayRole).toString();
}

std::string csvOf(ValueTable &table)
{
    std::FILE *file = std::tmpfile();
    EXPECT_TRUE(kurvo::plot::writeTableCsv(table, file, [](std::int64_t) { return true; }));
    std::rewind(file);
    std::string text;
    char buffer[4096];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, file)) > 0;)
        text.append(buffer, n);
    std::fclose(file);
    return text;
}

} // namespace

// The view's lines: x as typed and each row's cell as the table writes it, asked for in
// any order; a failed cell in the colour of an error, each column's header in its row's
// colour.
TEST(ValueTableModel, ShowsTheLinesAViewAsksFor)
{
    ValueTableModel model(tickedRows({{1, "x * x"}, {4, "1 / x"}, {6, "x & \"a\""}}), kColours);
    EXPECT_EQ(model.setRange("-1", "1", "0.1", kNames), std::nullopt);
    EXPECT_EQ(model.rowCount(), 21);
    EXPECT_EQ(model.columnCount(), 4);
    EXPECT_EQ(model.headerData(0, Qt::Horizontal, Qt::DisplayRole).toString(), QStringLiteral("x"));
    EXPECT_EQ(model.headerData(2, Qt::Horizontal, Qt::DisplayRole).toString(), QStringLiteral("1 / x"));
    EXPECT_EQ(model.headerData(2, Qt::Horizontal, Qt::ForegroundRole).value<QColor>(), QColor(Qt::magenta));

    EXPECT_EQ(shown(model, 20, 0), QStringLiteral("1"));
    EXPECT_EQ(shown(model, 3, 0), QStringLiteral("-0.7"));
    EXPECT_EQ(shown(model, 3, 1), QStringLiteral("0.48999999999999994"));
    EXPECT_EQ(shown(model, 3, 3), QString());
    EXPECT_EQ(shown(model, 10, 2), QStringLiteral("Division by zero"));
    EXPECT_EQ(model.data(model.index(10, 2), Qt::ForegroundRole).value<QColor>(), QColor(0xC0, 0x00, 0x00));
    EXPECT_FALSE(model.data(model.index(10, 1), Qt::ForegroundRole).isValid());
    // Far apart, more lines than are kept, and back: each line is its own.
    EXPECT_EQ(shown(model, 0, 2), QStringLiteral("-1"));
    ASSERT_EQ(model.setRange("0", "10000000", "1", kNames), std::nullopt);
    EXPECT_EQ(model.rowCount(), 10'000'001);
    EXPECT_EQ(shown(model, 9'999'999, 1), QStringLiteral("99999980000001"));
    for (int row = 0; row < 2000; row += 3)
        EXPECT_EQ(shown(model, row, 0), QString::number(row));
    EXPECT_EQ(shown(model, 9'999'999, 0), QStringLiteral("9999999"));
}

// A range that gives no table leaves none, with the range's text for the user.
TEST(ValueTableModel, BadRangeLeavesNoLines)
{
    ValueTableModel model(tickedRows({{0, "x"}}), kColours);
    EXPECT_EQ(model.setRange("0", "1", "0", kNames), "Step must not be 0");
    EXPECT_EQ(model.rowCount(), 0);
    EXPECT_EQ(model.table(), nullptr);
    EXPECT_EQ(model.setRange("0", "1", "-1", kNames), "Step goes the wrong way: from 0 to 1 it must be above 0");
    EXPECT_EQ(model.setRange("a", "1", "1", kNames), "From is not a number: 'a'");
    ASSERT_EQ(model.setRange("0", "1", "1", kNames), std::nullopt);
    EXPECT_EQ(model.rowCount(), 2);
}

// Copy: the headers of the selected columns, then each line with a selected cell; a cell
// between selected ones that is not selected is left empty.
TEST(ValueTableModel, CopiesTheSelectedCellsWithTheirHeaders)
{
    ValueTableModel model(tickedRows({{0, "x * 2"}, {1, "1 / x"}, {2, "x > 0"}}), kColours);
    ASSERT_EQ(model.setRange("-1", "1", "0.5", kNames), std::nullopt);
    QItemSelection selection(model.index(1, 0), model.index(2, 2));
    EXPECT_EQ(model.copyText(selection),
              "x\tx * 2\t1 / x\n"
              "-0.5\t-1\t-2\n"
              "0\t0\tDivision by zero\n");

    // Two blocks: lines 0 and 4 with columns 1 and 3 apart.
    QItemSelection apart(model.index(0, 1), model.index(0, 1));
    apart.select(model.index(4, 3), model.index(4, 3));
    EXPECT_EQ(model.copyText(apart),
              "x * 2\tx > 0\n"
              "-2\t\n"
              "\t-1\n");

    // More lines than Copy takes: a message instead of a huge clipboard.
    ASSERT_EQ(model.setRange("0", "1000000", "1", kNames), std::nullopt);
    try {
        model.copyText(QItemSelection(model.index(0, 0), model.index(200'000, 1)));
        FAIL() << "no failure";
    } catch (const kurvo::Failure &failure) {
        EXPECT_STREQ(failure.what(),
                     "The selection has 200001 lines; Copy takes at most 100000. Save As... writes the whole table.");
    }
}

// The CSV file: commas, a point in the numbers, fields with a comma, a quote or a line
// break in quotes; a progress that says stop ends the writing with false.
TEST(ValueTableModel, WritesTheTableAsCsv)
{
    ValueTable table(TableRange::read("0", "0.2", "0.1", kNames),
                     {"Round(x * 3, 1)", "Len(\"\"\"\" & x)", "1 / x", "\"a\""});
    EXPECT_EQ(csvOf(table),
              "x,\"Round(x * 3, 1)\",\"Len(\"\"\"\"\"\"\"\" & x)\",1 / x,\"\"\"a\"\"\"\n"
              "0,0,2,Division by zero,\n"
              "0.1,0.3,4,10,\n"
              "0.2,0.6,4,5,\n");

    ValueTable longTable(TableRange::read("1", "100000", "1", kNames), {"x"});
    std::FILE *file = std::tmpfile();
    std::vector<std::int64_t> heard;
    EXPECT_FALSE(kurvo::plot::writeTableCsv(longTable, file, [&](std::int64_t lines) {
        heard.push_back(lines);
        return lines < 8192;
    }));
    std::fclose(file);
    EXPECT_EQ(heard, (std::vector<std::int64_t>{0, 4096, 8192}));
}
