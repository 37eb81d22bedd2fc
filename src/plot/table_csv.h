#pragma once

#include "plot/value_table.h"

#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <string_view>

namespace kurvo::plot {

// A field of a CSV line (RFC 4180): as it is, or in double quotes with its quotes doubled
// when it holds a comma, a quote or a line break.
void appendCsvField(std::string &out, std::string_view field);

// The whole table as CSV: the header (x and the expressions), then a line for each x, the
// numbers with a point as the table writes them, each line ending in '\n'. `progress` hears
// the lines written so far every few thousand lines and stops the writing by returning
// false. False when it was stopped or the file could not be written.
bool writeTableCsv(ValueTable &table, std::FILE *out, const std::function<bool(std::int64_t)> &progress);

} // namespace kurvo::plot
