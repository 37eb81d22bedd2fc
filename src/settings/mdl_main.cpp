#include "settings/mdl_main.h"

#include "settings/profile_file.h"
#include "settings/settings_location.h"
#include "ui/failure_regimes.h"

namespace kurvo::settings {

namespace {

// The value comes through a buffer of this many characters, the last one kept for the NUL.
constexpr std::size_t kReadBufferSize = 20;

} // namespace

std::string Read_Ini(std::string_view fileName, std::string_view section, std::string_view key,
                     std::string_view defaultValue)
{
    std::string result;
    ui::guarded('L', [&] {
        const std::string value = readProfileString(settingsFilePath(fileName), section, key, defaultValue);
        const std::string_view kept = std::string_view(value).substr(0, kReadBufferSize - 1);
        result.assign(kept.substr(0, kept.find('\0')));
    });
    return result;
}

void Write_Ini(std::string_view section, std::string_view key, std::string_view value, std::string_view fileName)
{
    ui::guarded('M', [&] {
        const std::filesystem::path file = settingsFilePath(fileName);
        // The configuration folder may not exist yet on a fresh account.
        std::error_code ignored;
        std::filesystem::create_directories(file.parent_path(), ignored);
        writeProfileString(file, section, key, value);
    });
}

} // namespace kurvo::settings
