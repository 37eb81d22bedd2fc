#pragma once

#include "app/command_line.h"

// `kurvo --export`: draws the expressions, or a row file's rows with the expressions over
// them, on the window's own plot area, never shown, with the window's frame and sampler,
// and writes the plot image. Picks Qt's offscreen platform and the device pixel ratio
// before it creates the application, so it needs no display. Messages go to standard
// error. Returns the exit status.
int runExport(const char *programName, const ExportOptions &options);
