#include "settings/choices.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>

namespace kurvo::settings {

namespace {

QString keyOf(Choice which)
{
    switch (which) {
    case Choice::LegendInCopies: return QStringLiteral("Plot/LegendInCopies");
    case Choice::ReopenLastRows: return QStringLiteral("Rows/ReopenLastRowsAtStart");
    case Choice::ShowValues: return QStringLiteral("Plot/ShowValues");
    case Choice::JoinPoints: return QStringLiteral("Plot/JoinPoints");
    case Choice::Grid: return QStringLiteral("Plot/Grid");
    }
    return {};
}

} // namespace

QString choicesFilePath()
{
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    return folder + QStringLiteral("/kurvo/choices.conf");
}

bool choice(Choice which)
{
    const QSettings file(choicesFilePath(), QSettings::IniFormat);
    const QString text = file.value(keyOf(which)).toString();
    return text.compare(QStringLiteral("true"), Qt::CaseInsensitive) == 0;
}

bool setChoice(Choice which, bool on, QString *reason)
{
    const QString path = choicesFilePath();
    QDir().mkpath(QFileInfo(path).absolutePath());
    {
        // A damaged file would stay unwritable; it holds nothing worth keeping.
        const QSettings old(path, QSettings::IniFormat);
        if (old.status() == QSettings::FormatError)
            QFile::remove(path);
    }
    QSettings file(path, QSettings::IniFormat);
    file.setValue(keyOf(which), on ? QStringLiteral("true") : QStringLiteral("false"));
    file.sync();
    if (file.status() == QSettings::NoError)
        return true;
    if (reason)
        *reason = file.status() == QSettings::AccessError ? QStringLiteral("The file could not be written.")
                                                          : QStringLiteral("The file is damaged.");
    return false;
}

} // namespace kurvo::settings
