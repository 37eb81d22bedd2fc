#pragma once

#include <array>
#include <string>
#include <vector>

namespace kurvo {

inline constexpr int kRowCount = 8;

// One expression row: its text as typed (UTF-8) and whether it is ticked.
struct ExpressionRow {
    std::string text;
    bool ticked = false;
    bool operator==(const ExpressionRow &) const = default;
};

// What the eight rows and the scale box hold. The window reads it from its controls once a
// drawing and types it in from a row file; the drawing, the values, the tables, the row files
// and the command line all take it.
struct RowSet {
    std::array<ExpressionRow, kRowCount> rows;
    std::string scale; // the scale box's text
    bool operator==(const RowSet &) const = default;
};

// Whether the legend, the values panel and the tables show a row: ticked, with a text of
// more than blanks. The drawing itself samples every ticked row, whatever its text.
bool showsValues(const ExpressionRow &row);

// The indexes of the rows that showsValues, top to bottom.
std::vector<int> rowsWithValues(const RowSet &rows);
// Their texts.
std::vector<std::string> textsWithValues(const RowSet &rows);

} // namespace kurvo
