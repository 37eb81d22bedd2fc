/*
 * Finds the state folder from XDG_STATE_HOME or the home folder, and names files in it. Only
 * makeStateFolder touches the disk.
 */
#include "settings/state_folder.h"

#include <QDir>
#include <QFileInfo>

namespace kurvo::settings {

QString stateFolder()
{
    const QString given = qEnvironmentVariable("XDG_STATE_HOME");
    const QString base = !given.isEmpty() && QFileInfo(given).isAbsolute()
        ? given
        : QDir::homePath() + QStringLiteral("/.local/state");
    // cleanPath removes doubled or trailing separators, so "/s/" plus "/kurvo" gives "/s/kurvo".
    return QDir::cleanPath(base + QStringLiteral("/kurvo"));
}

QString stateFilePath(const QString &name)
{
    return stateFolder() + QLatin1Char('/') + name;
}

bool makeStateFolder()
{
    return QDir().mkpath(stateFolder());
}

} // namespace kurvo::settings
