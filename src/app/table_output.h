#pragma once

#include "app/command_line.h"

#include <cstdio>

// `kurvo --table`: writes the header and the lines of the table of values to `out` as they
// are worked out, tab-separated, and a message to `err` when `out` could not be written.
// Needs no application and no display. Returns the exit status: 1 when a cell failed, 2
// when the row file cannot be used (its message goes to `err`), 3 when the output could not
// be written.
int runTable(const TableOptions &options, std::FILE *out, std::FILE *err);
