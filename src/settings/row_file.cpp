#include "settings/row_file.h"

#include "settings/atomic_replace.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>

#include <cmath>

namespace kurvo::settings {

namespace {

constexpr QLatin1StringView kFormatKey("format");
constexpr QLatin1StringView kFormatMarker("kurvo-rows");
constexpr QLatin1StringView kVersionKey("version");
constexpr QLatin1StringView kScaleKey("scale");
constexpr QLatin1StringView kRowsKey("rows");
constexpr QLatin1StringView kTextKey("text");
constexpr QLatin1StringView kTickedKey("ticked");

QString shownName(const QString &fileName)
{
    return QDir::toNativeSeparators(fileName);
}

RowFileRead refused(const QString &message)
{
    return {std::nullopt, message};
}

// Line and column (in characters) of a byte offset, both from 1.
std::pair<int, int> lineAndColumn(const QByteArray &bytes, qsizetype offset)
{
    offset = std::clamp<qsizetype>(offset, 0, bytes.size());
    int line = 1;
    int column = 1;
    for (qsizetype i = 0; i < offset; ++i) {
        const auto byte = static_cast<unsigned char>(bytes[i]);
        if (byte == '\n') {
            ++line;
            column = 1;
        } else if ((byte & 0xC0) != 0x80) {
            ++column;
        }
    }
    return {line, column};
}

// A text as JSON writes it, quotes and escapes included.
QByteArray jsonString(const QString &text)
{
    const QByteArray array = QJsonDocument(QJsonArray{text}).toJson(QJsonDocument::Compact);
    return array.mid(1, array.size() - 2);
}

} // namespace

RowFileRead readRowFile(const QString &fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return refused(
            QStringLiteral("The row file \"%1\" cannot be read: %2.").arg(shownName(fileName), file.errorString()));
    // One byte more than allowed tells a file that is too large, whatever its size claims.
    const QByteArray bytes = file.read(kRowFileMaxBytes + 1);
    if (file.error() != QFileDevice::NoError)
        return refused(
            QStringLiteral("The row file \"%1\" cannot be read: %2.").arg(shownName(fileName), file.errorString()));
    return parseRowFile(bytes, fileName);
}

RowFileRead parseRowFile(const QByteArray &bytes, const QString &fileName)
{
    const QString prefix = QStringLiteral("The row file \"%1\" ").arg(shownName(fileName));
    if (bytes.size() > kRowFileMaxBytes)
        return refused(prefix + QStringLiteral("is larger than 1 MiB."));

    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &parseError);
    if (parseError.error != QJsonParseError::NoError) {
        const auto [line, column] = lineAndColumn(bytes, parseError.offset);
        return refused(prefix
                       + QStringLiteral("is not JSON: %1 at line %2, column %3.")
                             .arg(parseError.errorString())
                             .arg(line)
                             .arg(column));
    }
    const QJsonObject top = document.object();
    if (!document.isObject() || top.value(kFormatKey) != QJsonValue(kFormatMarker))
        return refused(prefix + QStringLiteral("is not a Kurvo row file."));

    const auto wrongShape = [&](const QString &what) {
        return refused(prefix + QStringLiteral("is not in the shape of a row file: %1.").arg(what));
    };
    const QJsonValue version = top.value(kVersionKey);
    const double number = version.toDouble(0);
    if (!version.isDouble() || number < 1 || number != std::floor(number))
        return wrongShape(QStringLiteral("its version is not a whole number from 1"));
    if (number > kRowFileVersion)
        return refused(prefix
                       + QStringLiteral("is of version %1, from a newer Kurvo: this Kurvo reads version %2.")
                             .arg(version.toVariant().toString())
                             .arg(kRowFileVersion));

    RowSet rowSet;
    const QJsonValue scale = top.value(kScaleKey);
    if (!scale.isString())
        return wrongShape(QStringLiteral("its \"scale\" is not text"));
    rowSet.scale = scale.toString().toStdString();

    const QJsonValue rowsValue = top.value(kRowsKey);
    if (!rowsValue.isArray())
        return wrongShape(QStringLiteral("its \"rows\" is not a list"));
    const QJsonArray rows = rowsValue.toArray();
    if (rows.size() > kRowCount)
        return refused(prefix + QStringLiteral("has %1 rows, more than %2.").arg(rows.size()).arg(kRowCount));
    for (qsizetype i = 0; i < rows.size(); ++i) {
        const int number = static_cast<int>(i) + 1;
        if (!rows[i].isObject())
            return wrongShape(QStringLiteral("row %1 is not an object").arg(number));
        const QJsonObject row = rows[i].toObject();
        const QJsonValue text = row.value(kTextKey);
        // Lone surrogates would not survive the next save.
        if (!text.isString() || !text.toString().isValidUtf16())
            return refused(
                QStringLiteral("In the row file \"%1\", row %2 is not text.").arg(shownName(fileName)).arg(number));
        const QJsonValue ticked = row.value(kTickedKey);
        if (!ticked.isBool())
            return wrongShape(QStringLiteral("row %1 is neither ticked (true) nor unticked (false)").arg(number));
        rowSet.rows[static_cast<std::size_t>(i)] = {text.toString().toStdString(), ticked.toBool()};
    }
    return {rowSet, {}};
}

QByteArray rowFileText(const RowSet &rowSet)
{
    // Written piece by piece: QJsonDocument would sort the keys.
    QByteArray text = "{\n";
    text += "    \"" + QByteArray(kFormatKey.data()) + "\": " + jsonString(kFormatMarker) + ",\n";
    text += "    \"" + QByteArray(kVersionKey.data()) + "\": " + QByteArray::number(kRowFileVersion) + ",\n";
    text += "    \"" + QByteArray(kScaleKey.data()) + "\": " + jsonString(QString::fromStdString(rowSet.scale)) + ",\n";
    text += "    \"" + QByteArray(kRowsKey.data()) + "\": [\n";
    for (std::size_t i = 0; i < rowSet.rows.size(); ++i) {
        const ExpressionRow &row = rowSet.rows[i];
        text += "        { \"" + QByteArray(kTextKey.data()) + "\": " + jsonString(QString::fromStdString(row.text))
            + ", \"" + QByteArray(kTickedKey.data()) + "\": " + (row.ticked ? "true" : "false") + " }"
            + (i + 1 < rowSet.rows.size() ? ",\n" : "\n");
    }
    text += "    ]\n}\n";
    return text;
}

QString withRowFileSuffix(const QString &fileName)
{
    return QFileInfo(fileName).suffix().isEmpty() ? fileName + QLatin1Char('.') + QLatin1StringView(kRowFileSuffix)
                                                  : fileName;
}

std::optional<QString> writeRowFile(const RowSet &rowSet, const QString &fileName)
{
    const QByteArray text = rowFileText(rowSet);
    const std::optional<std::string> failure = writeFile(
        QFile::encodeName(fileName).toStdString(), [&](std::FILE *out) {
            return std::fwrite(text.constData(), 1, static_cast<std::size_t>(text.size()), out)
                == static_cast<std::size_t>(text.size());
        });
    if (!failure)
        return std::nullopt;
    const QString reason = failure->empty() ? QStringLiteral("the file could not be written in whole")
                                            : QString::fromLocal8Bit(failure->c_str());
    return QStringLiteral("The row file \"%1\" could not be saved: %2.").arg(shownName(fileName), reason);
}

} // namespace kurvo::settings
