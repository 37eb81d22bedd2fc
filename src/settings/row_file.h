#pragma once

#include "common/row_set.h"

#include <QString>

#include <optional>

class QByteArray;

namespace kurvo::settings {

// A row file (.kurvo): the scale box's text and the eight rows, each with its text and
// whether it is ticked. UTF-8 JSON with its keys in a fixed order, one to a line, so that a
// file under version control changes line by line:
//   {
//       "format": "kurvo-rows",
//       "version": 1,
//       "scale": "10",
//       "rows": [
//           { "text": "x * x", "ticked": true },
//           ...
//       ]
//   }
// A file may list fewer than eight rows: the rest are empty and not ticked.
inline constexpr int kRowFileVersion = 1;
inline constexpr qint64 kRowFileMaxBytes = 1024 * 1024;
inline constexpr char kRowFileSuffix[] = "kurvo";

// A row set read, or why not: then `rows` is empty and `error` a sentence that names the
// file and what is wrong with it.
struct RowFileRead {
    std::optional<RowSet> rows;
    QString error;
};

RowFileRead readRowFile(const QString &fileName);
// The same for a file's bytes already read; `fileName` is only for the message.
RowFileRead parseRowFile(const QByteArray &bytes, const QString &fileName);

// The file's bytes for a row set.
QByteArray rowFileText(const RowSet &rows);

// The file name with ".kurvo" added when it has no suffix.
QString withRowFileSuffix(const QString &fileName);

// Writes the row set to the file, whole or not at all: any earlier file stays as it was
// when this fails. The reason when it could not be written.
std::optional<QString> writeRowFile(const RowSet &rows, const QString &fileName);

} // namespace kurvo::settings
