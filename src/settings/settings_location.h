#pragma once

#include <filesystem>
#include <string_view>

namespace kurvo::settings {

// The one fixed place of a settings file named without a folder: the user's configuration
// folder (XDG_CONFIG_HOME, else ~/.config). A name with a full path is taken as it is.
std::filesystem::path settingsFilePath(std::string_view fileName);

} // namespace kurvo::settings
