#pragma once

#include <QString>
#include <QStringList>

#include <optional>

namespace kurvo::settings {

// The row files last opened or saved, newest first, at most eight, kept in the state folder
// as a JSON list of their full paths.
inline constexpr int kRecentRowFileCount = 8;

// The list with `file` (made absolute) in front, once, and the oldest beyond eight dropped.
QStringList withRecentRowFile(QStringList files, const QString &file);

// The kept list; empty when there is none, or when the file is damaged (the next write
// replaces it). Entries that are not texts are skipped, and those beyond eight.
QStringList readRecentRowFiles();

// Keeps the list, whole or not at all; the reason when it could not be written.
std::optional<QString> writeRecentRowFiles(const QStringList &files);

} // namespace kurvo::settings
