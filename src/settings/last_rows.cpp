/*
 * Reads, writes and removes the last-rows file in the state folder, using the row file functions.
 */
#include "settings/last_rows.h"

#include "settings/state_folder.h"

#include <QFile>
#include <QFileInfo>

namespace kurvo::settings {

QString lastRowsFilePath()
{
    return stateFilePath(QStringLiteral("last-rows.kurvo"));
}

std::optional<RowSet> readLastRows()
{
    // A pipe put in its place would block the start.
    if (!QFileInfo(lastRowsFilePath()).isFile())
        return std::nullopt;
    return readRowFile(lastRowsFilePath()).rows;
}

std::optional<QString> keepLastRows(const RowSet &rows)
{
    // The folder may not exist yet, and no row file can be written without it.
    if (!makeStateFolder())
        return QStringLiteral("The folder \"%1\" cannot be made.").arg(stateFolder());
    return writeRowFile(rows, lastRowsFilePath());
}

void forgetLastRows()
{
    QFile::remove(lastRowsFilePath());
}

} // namespace kurvo::settings
