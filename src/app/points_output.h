#pragma once

#include "app/command_line.h"

#include <cstdio>

// `kurvo --points`: writes the header and a line for each point of interest to `out`,
// tab-separated, and notes of the rows left out and of the points beyond the limit to `err`.
// Needs no application and no display. Returns the exit status: 2 when the row file cannot
// be used or the range is empty (the message goes to `err`), 3 when the output could not be
// written.
int runPoints(const PointsOptions &options, std::FILE *out, std::FILE *err);

// `kurvo --area`: writes the area and its error estimate on one line to `out`. Returns 1,
// with the failing x on `err`, when the row fails inside the range; 3 when the output could
// not be written.
int runArea(const AreaOptions &options, std::FILE *out, std::FILE *err);
