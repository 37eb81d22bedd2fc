#pragma once

#include "settings/choices.h"

namespace kurvo::settings {

// Keeps a choice the user has just made; when the file cannot be written, says so in a
// message that names the file and the reason. Whether the choice then holds for this
// session is the caller's to decide.
bool keepChoice(Choice which, bool on);

} // namespace kurvo::settings
