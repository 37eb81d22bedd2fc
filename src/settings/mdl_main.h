#pragma once

#include <string>
#include <string_view>

namespace kurvo::settings {

// The value of the key in the section of the settings file, or the default when the file,
// the section or the key is missing; at most 19 characters, cut at the first NUL.
// A run-time failure inside shows the fatal error report "L".
std::string Read_Ini(std::string_view fileName, std::string_view section, std::string_view key,
                     std::string_view defaultValue);

// Stores the value under the key in the section of the settings file, creating what is
// missing. A write the file system refuses goes unnoticed. A run-time failure inside shows
// the fatal error report "M".
void Write_Ini(std::string_view section, std::string_view key, std::string_view value, std::string_view fileName);

} // namespace kurvo::settings
