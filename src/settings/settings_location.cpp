/*
 * Builds a settings file path in Qt's generic configuration folder, passing it through UTF-16 so
 * non-ASCII folder names survive.
 */
#include "settings/settings_location.h"

#include <QStandardPaths>
#include <QString>

namespace kurvo::settings {

std::filesystem::path settingsFilePath(std::string_view fileName)
{
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    return std::filesystem::path(folder.toStdU16String()) / std::filesystem::path(fileName);
}

} // namespace kurvo::settings
