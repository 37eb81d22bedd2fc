/*
 * Selects the rows that show values: ticked, with some text other than spaces and tabs. They are
 * given as indices or as texts, in row order.
 */
#include "common/row_set.h"

#include "common/blanks.h"

#include <algorithm>

namespace kurvo {

bool showsValues(const ExpressionRow &row)
{
    // all_of is true for empty text, so an empty row is left out like a blank one.
    return row.ticked && !std::all_of(row.text.begin(), row.text.end(), isBlank);
}

std::vector<int> rowsWithValues(const RowSet &rows)
{
    std::vector<int> shown;
    for (int i = 0; i < kRowCount; ++i)
        if (showsValues(rows.rows[static_cast<std::size_t>(i)]))
            shown.push_back(i);
    return shown;
}

std::vector<std::string> textsWithValues(const RowSet &rows)
{
    std::vector<std::string> texts;
    for (const ExpressionRow &row : rows.rows)
        if (showsValues(row))
            texts.push_back(row.text);
    return texts;
}

} // namespace kurvo
