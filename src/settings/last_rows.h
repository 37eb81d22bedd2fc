#pragma once

#include "settings/row_file.h"

#include <optional>

namespace kurvo::settings {

// The rows as the window was closed, kept as a row file in the state folder while the
// choice "Reopen Last Rows at Start" is on.
QString lastRowsFilePath();

// The kept rows; none when there are none or the file cannot be used, which is never a
// reason not to start (the next close replaces it).
std::optional<RowSet> readLastRows();

// Keeps the rows, whole or not at all; the reason when they could not be kept.
std::optional<QString> keepLastRows(const RowSet &rows);

// Forgets them, when the choice is turned off.
void forgetLastRows();

} // namespace kurvo::settings
