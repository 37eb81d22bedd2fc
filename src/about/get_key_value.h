#pragma once

#include "registry.h"

#include <string>

namespace kurvo::about {

// Reads one registry value as text. True when the value was read: a text value (type 1)
// gives its text without a terminating NUL, a 32-bit number (type 4) gives "&h" and hex
// digits, any other type leaves KeyVal as it was. A key that does not open or a value that
// cannot be read gives false with KeyVal empty. A value of size 0 throws kurvo::Failure.
// The key is closed whichever way the routine ends.
bool GetKeyValue(Registry &registry, RootKey KeyRoot, const std::string &KeyName, const std::string &SubKeyRef,
                 std::string &KeyVal);

} // namespace kurvo::about
