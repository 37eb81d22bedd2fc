#pragma once

#include <QString>

namespace kurvo::settings {

// Kurvo's own choices, the checkable items of the plot's menu: kept with Qt's settings class
// in a file of their own in the configuration folder, never in kurvo.ini, whose one key stays
// as it is. Every choice is off until the user turns it on.
enum class Choice {
    LegendInCopies,
    ReopenLastRows,
    ShowValues,
    JoinPoints,
    Grid,
    DrawAsYouType,
    PointsOfInterest,
};

// The file's place: kurvo/choices.conf in the configuration folder (XDG_CONFIG_HOME, else
// ~/.config), read when asked, so a start that never asks reads nothing.
QString choicesFilePath();

// Off when never set, or when the file cannot be read or holds no truth value for it.
bool choice(Choice which);

// Kept at once; a file that cannot be written leaves the choice as it was kept before and
// says why.
bool setChoice(Choice which, bool on, QString *reason = nullptr);

} // namespace kurvo::settings
