#pragma once

#include "app/command_line.h"

class Form1;

// Shows the main window as the command line asks: a row file named there opens once the
// event loop runs, as Open Rows... opens it, so that its drawing or its message comes over
// the shown window.
void showMainWindow(Form1 &form, const WindowOptions &options);
