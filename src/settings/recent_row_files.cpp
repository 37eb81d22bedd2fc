#include "settings/recent_row_files.h"

#include "settings/atomic_replace.h"
#include "settings/state_folder.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>

#include <cerrno>
#include <cstring>

namespace kurvo::settings {

namespace {

// Eight paths, each at most a few kilobytes: anything larger is not Kurvo's list.
constexpr qint64 kMaxListBytes = 256 * 1024;

QString listPath()
{
    return stateFilePath(QStringLiteral("recent-rows.json"));
}

} // namespace

QStringList withRecentRowFile(QStringList files, const QString &file)
{
    const QString absolute = QFileInfo(file).absoluteFilePath();
    files.removeAll(absolute);
    files.prepend(absolute);
    while (files.size() > kRecentRowFileCount)
        files.removeLast();
    return files;
}

QStringList readRecentRowFiles()
{
    QFile file(listPath());
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray bytes = file.read(kMaxListBytes + 1);
    if (bytes.size() > kMaxListBytes)
        return {};
    const QJsonDocument document = QJsonDocument::fromJson(bytes);
    QStringList files;
    for (const QJsonValue &entry : document.array()) {
        const QString path = entry.toString();
        if (!path.isEmpty() && !files.contains(path) && files.size() < kRecentRowFileCount)
            files << path;
    }
    return files;
}

std::optional<QString> writeRecentRowFiles(const QStringList &files)
{
    if (!makeStateFolder())
        return QStringLiteral("the folder %1 cannot be made").arg(stateFolder());
    const QByteArray text = QJsonDocument(QJsonArray::fromStringList(files)).toJson(QJsonDocument::Indented);
    errno = 0;
    const bool written = replaceFile(QFile::encodeName(listPath()).toStdString(), [&](std::FILE *out) {
        return std::fwrite(text.constData(), 1, static_cast<std::size_t>(text.size()), out)
            == static_cast<std::size_t>(text.size());
    });
    if (written)
        return std::nullopt;
    return errno != 0 ? QString::fromLocal8Bit(std::strerror(errno)) : QStringLiteral("it could not be written");
}

} // namespace kurvo::settings
