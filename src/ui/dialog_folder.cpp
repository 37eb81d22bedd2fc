/*
 * Works out where a file dialog starts, trying the remembered folder first, then the standard
 * location if it is a directory, then home. remember() changes the result of every later path()
 * and filePath() call.
 */
#include "ui/dialog_folder.h"

#include <QDir>
#include <QFileInfo>

namespace kurvo::ui {

QString DialogFolder::path() const
{
    if (!last_.isEmpty())
        return last_;
    // writableLocation can name a folder that does not exist yet, or give an empty text. In both
    // cases isDir() is false and home is used.
    const QString standard = QStandardPaths::writableLocation(standard_);
    return QFileInfo(standard).isDir() ? standard : QDir::homePath();
}

QString DialogFolder::filePath(const QString &name) const
{
    return QDir(path()).filePath(name);
}

void DialogFolder::remember(const QString &file)
{
    last_ = QFileInfo(file).absolutePath();
}

} // namespace kurvo::ui
