/*
 * Keeps the recent row files as a JSON array in the state folder. withRecentRowFile builds the new
 * list in memory, and writeRecentRowFiles stores it through writeFile. readRecentRowFiles loads
 * the list back, dropping empty texts, duplicates and entries past kRecentRowFileCount. A missing
 * or oversized file, or JSON that is not an array, reads as an empty list rather than an error.
 */
#include "settings/recent_row_files.h"

#include "settings/atomic_replace.h"
#include "settings/state_folder.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>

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
    // Removing before prepending keeps the path once. Paths are compared after being made
    // absolute, so a relative name matches its stored entry.
    files.removeAll(absolute);
    files.prepend(absolute);
    // Adding a ninth path to a full list of eight leaves nine entries, and this drops the oldest
    // one.
    while (files.size() > kRecentRowFileCount)
        files.removeLast();
    return files;
}

QStringList readRecentRowFiles()
{
    // A pipe put in its place would block the start.
    QFile file(listPath());
    if (!QFileInfo(file).isFile() || !file.open(QIODevice::ReadOnly))
        return {};
    // Reading one byte past the cap tells a file exactly at the cap from a larger one.
    const QByteArray bytes = file.read(kMaxListBytes + 1);
    if (bytes.size() > kMaxListBytes)
        return {};
    const QJsonDocument document = QJsonDocument::fromJson(bytes);
    QStringList files;
    // array() of a document that is no array, or of a parse failure, is empty.
    for (const QJsonValue &entry : document.array()) {
        const QString path = entry.toString();
        if (!path.isEmpty() && !files.contains(path) && files.size() < kRecentRowFileCount)
            files << path;
    }
    return files;
}

std::optional<QString> writeRecentRowFiles(const QStringList &files)
{
    // The state folder is made only here, when something is first written.
    if (!makeStateFolder())
        return QStringLiteral("the folder %1 cannot be made").arg(stateFolder());
    const QByteArray text = QJsonDocument(QJsonArray::fromStringList(files)).toJson(QJsonDocument::Indented);
    const std::optional<std::string> failure = writeFile(
        QFile::encodeName(listPath()).toStdString(), [&](std::FILE *out) {
            // Returns true only when every byte went out, so a short write counts as a failure.
            return std::fwrite(text.constData(), 1, static_cast<std::size_t>(text.size()), out)
                == static_cast<std::size_t>(text.size());
        });
    if (!failure)
        return std::nullopt;
    // An empty reason from writeFile gets a generic phrase instead of an empty sentence.
    return failure->empty() ? QStringLiteral("it could not be written") : QString::fromLocal8Bit(failure->c_str());
}

} // namespace kurvo::settings
