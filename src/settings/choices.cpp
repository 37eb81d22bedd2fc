#include "settings/choices.h"

#include "common/write_target.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>
#include <QVariant>

#include <optional>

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
    case Choice::DrawAsYouType: return QStringLiteral("Plot/DrawAsYouType");
    case Choice::PointsOfInterest: return QStringLiteral("Plot/PointsOfInterest");
    }
    return {};
}

// The file Qt's settings class may read and replace: the one the path leads to through any
// links, so that the links stay. None for anything but a regular file or nothing, which is
// neither read (a pipe would block) nor replaced; `refusal` then says what it is.
std::optional<QString> keptFile(const QString &path, QString *refusal = nullptr)
{
    const WriteTarget target = writeTargetOf(QFile::encodeName(path).toStdString());
    if (target.way == WriteWay::Replace)
        return QFile::decodeName(target.path.c_str());
    if (refusal)
        *refusal = QString::fromLocal8Bit(target.reason.c_str());
    return std::nullopt;
}

} // namespace

QString choicesFilePath()
{
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    return folder + QStringLiteral("/kurvo/choices.conf");
}

bool choice(Choice which)
{
    const std::optional<QString> path = keptFile(choicesFilePath());
    if (!path)
        return false;
    const QSettings file(*path, QSettings::IniFormat);
    const QString text = file.value(keyOf(which)).toString();
    return text.compare(QStringLiteral("true"), Qt::CaseInsensitive) == 0;
}

bool setChoice(Choice which, bool on, QString *reason)
{
    QDir().mkpath(QFileInfo(choicesFilePath()).absolutePath());
    QString refusal;
    const std::optional<QString> kept = keptFile(choicesFilePath(), &refusal);
    if (!kept) {
        if (reason)
            *reason = refusal + QLatin1Char('.');
        return false;
    }
    const QString &path = *kept;
    {
        // A damaged file would stay unwritable; it holds nothing worth keeping.
        const QSettings old(path, QSettings::IniFormat);
        if (old.status() == QSettings::FormatError)
            QFile::remove(path);
    }
    QSettings file(path, QSettings::IniFormat);
    const QVariant before = file.value(keyOf(which));
    file.setValue(keyOf(which), on ? QStringLiteral("true") : QStringLiteral("false"));
    file.sync();
    const QSettings::Status status = file.status();
    if (status == QSettings::NoError)
        return true;
    // Qt keeps a value it could not write in its cache, where every later reading in this
    // process would find it: put back what the file holds.
    if (before.isValid())
        file.setValue(keyOf(which), before);
    else
        file.remove(keyOf(which));
    if (reason)
        *reason = status == QSettings::AccessError ? QStringLiteral("The file could not be written.")
                                                   : QStringLiteral("The file is damaged.");
    return false;
}

} // namespace kurvo::settings
