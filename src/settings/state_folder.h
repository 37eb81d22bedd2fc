#pragma once

#include <QString>

namespace kurvo::settings {

// Kurvo's folder for what it keeps between runs on its own, not as a setting: the last rows
// and the recent row files. $XDG_STATE_HOME/kurvo, or ~/.local/state/kurvo when that is not
// set (or not an absolute path, which the XDG rules say to ignore). Made only when written.
QString stateFolder();

// A file of that folder.
QString stateFilePath(const QString &name);

// Makes the folder when it is missing; false when it cannot be made.
bool makeStateFolder();

} // namespace kurvo::settings
