/*
 * Reads, checks and writes row files. readRowFile reads at most one byte past kRowFileMaxBytes and
 * hands the bytes to parseRowFile. parseRowFile checks, in order, the size, emptiness, JSON
 * syntax, format marker, version, scale and then each row. It stops at the first problem with a
 * sentence naming the file, built through refused. rowFileText lays the JSON out by hand so the
 * keys keep a fixed order, and writeRowFile passes those bytes to writeFile and turns its failure
 * into a sentence.
 */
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
    // Messages show the path with the platform's own separators.
    return QDir::toNativeSeparators(fileName);
}

RowFileRead refused(const QString &message)
{
    // A failed read: no rows, only the message.
    return {std::nullopt, message};
}

// Line and column (in characters) of a byte offset, both from 1.
std::pair<int, int> lineAndColumn(const QByteArray &bytes, qsizetype offset)
{
    // An offset past the end counts only up to the last byte.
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

// What is wrong where a parse stopped, in the words of someone who writes a row file by
// hand rather than of the parser.
QString parseProblem(const QJsonParseError &error)
{
    switch (error.error) {
    case QJsonParseError::UnterminatedObject:
        return QStringLiteral("a ',' or the closing '}' is missing, or a name is not in double quotes");
    case QJsonParseError::MissingNameSeparator: return QStringLiteral("a ':' is missing after a name");
    case QJsonParseError::UnterminatedArray: return QStringLiteral("a ',' or the closing ']' is missing");
    case QJsonParseError::MissingValueSeparator: return QStringLiteral("a ',' is missing between two values");
    // The parser takes anything that starts no other value for a number.
    case QJsonParseError::IllegalValue:
    case QJsonParseError::IllegalNumber:
        return QStringLiteral("a value is expected: a \"text\", a number, true, false or null");
    case QJsonParseError::TerminationByNumber:
        return QStringLiteral("the file ends after a number, before its brackets are closed");
    case QJsonParseError::IllegalEscapeSequence: return QStringLiteral("a text has an unknown escape after a '\\'");
    case QJsonParseError::IllegalUTF8String: return QStringLiteral("a text is not valid UTF-8");
    case QJsonParseError::UnterminatedString: return QStringLiteral("a text has no closing '\"'");
    case QJsonParseError::MissingObject:
        return QStringLiteral("a ',' is not followed by a name in double quotes or a value");
    case QJsonParseError::DeepNesting: return QStringLiteral("its brackets nest too deeply");
    case QJsonParseError::DocumentTooLarge: return QStringLiteral("it is too large");
    case QJsonParseError::GarbageAtEnd: return QStringLiteral("something follows the last closing bracket");
    // A code not listed here also falls back to the parser's own wording.
    case QJsonParseError::NoError: break;
    }
    return error.errorString();
}

// A text as JSON writes it, quotes and escapes included.
QByteArray jsonString(const QString &text)
{
    // The text becomes a one-element compact array, and the outer brackets are cut off. For
    // example, a, with quotes, gives ["a"], and mid(1, 3) keeps "a" with its quotes and escapes.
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
    // An error during the read is reported, rather than parsing bytes that may be cut short.
    if (file.error() != QFileDevice::NoError)
        return refused(
            QStringLiteral("The row file \"%1\" cannot be read: %2.").arg(shownName(fileName), file.errorString()));
    return parseRowFile(bytes, fileName);
}

RowFileRead parseRowFile(const QByteArray &bytes, const QString &fileName)
{
    const QString prefix = QStringLiteral("The row file \"%1\" ").arg(shownName(fileName));
    // Only reachable when the caller passed more than the cap: readRowFile reads at most one byte
    // past it.
    if (bytes.size() > kRowFileMaxBytes)
        return refused(prefix + QStringLiteral("is larger than 1 MiB."));

    // The parser would call an empty file an illegal value at its first character.
    if (bytes.trimmed().isEmpty())
        return refused(prefix + QStringLiteral("is empty."));
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &parseError);
    if (parseError.error != QJsonParseError::NoError) {
        const auto [line, column] = lineAndColumn(bytes, parseError.offset);
        return refused(prefix
                       + QStringLiteral("is not JSON at line %1, column %2: %3.")
                             .arg(line)
                             .arg(column)
                             .arg(parseProblem(parseError)));
    }
    const QJsonObject top = document.object();
    // An object without the marker gets a hint about what is missing. top is an empty object for a
    // non-object document, which is why isObject is tested on both lines.
    if (document.isObject() && !top.contains(kFormatKey))
        return refused(
            prefix
            + QStringLiteral("is not a Kurvo row file: it has no \"%1\": \"%2\".").arg(kFormatKey, kFormatMarker));
    if (!document.isObject() || top.value(kFormatKey) != QJsonValue(kFormatMarker))
        return refused(prefix + QStringLiteral("is not a Kurvo row file."));

    const auto wrongShape = [&](const QString &what) {
        return refused(prefix + QStringLiteral("is not in the shape of a row file: %1.").arg(what));
    };
    // A key that is not there is named as missing, not as a value of the wrong kind.
    const auto missing = [&](const QString &whose, QLatin1StringView key) {
        return wrongShape(QStringLiteral("%1 has no \"%2\"").arg(whose, key));
    };
    const QJsonValue version = top.value(kVersionKey);
    const double number = version.toDouble(0);
    if (version.isUndefined())
        return missing(QStringLiteral("it"), kVersionKey);
    // 1.5 and 0 fail here, while 2 passes and is caught as a newer version just below.
    if (!version.isDouble() || number < 1 || number != std::floor(number))
        return wrongShape(QStringLiteral("its \"version\" is not a whole number, 1 or more"));
    if (number > kRowFileVersion)
        return refused(prefix
                       + QStringLiteral("is of version %1, from a newer Kurvo: this Kurvo reads version %2.")
                             .arg(version.toVariant().toString())
                             .arg(kRowFileVersion));

    // Rows the file does not list keep the RowSet's initial values.
    RowSet rowSet;
    const QJsonValue scale = top.value(kScaleKey);
    if (scale.isUndefined())
        return missing(QStringLiteral("it"), kScaleKey);
    if (!scale.isString())
        return wrongShape(QStringLiteral("its \"scale\" is not text"));
    rowSet.scale = scale.toString().toStdString();

    const QJsonValue rowsValue = top.value(kRowsKey);
    if (rowsValue.isUndefined())
        return missing(QStringLiteral("it"), kRowsKey);
    if (!rowsValue.isArray())
        return wrongShape(QStringLiteral("its \"rows\" is not a list"));
    const QJsonArray rows = rowsValue.toArray();
    // Checked before the loop so that every index into rowSet.rows stays below kRowCount.
    if (rows.size() > kRowCount)
        return refused(prefix + QStringLiteral("has %1 rows, more than %2.").arg(rows.size()).arg(kRowCount));
    for (qsizetype i = 0; i < rows.size(); ++i) {
        // Rows are numbered from 1 in messages.
        const int number = static_cast<int>(i) + 1;
        if (!rows[i].isObject())
            return wrongShape(QStringLiteral("row %1 is not an object").arg(number));
        const QJsonObject row = rows[i].toObject();
        const QJsonValue text = row.value(kTextKey);
        if (text.isUndefined())
            return missing(QStringLiteral("row %1").arg(number), kTextKey);
        if (!text.isString())
            return refused(
                QStringLiteral("In the row file \"%1\", row %2 is not text.").arg(shownName(fileName)).arg(number));
        // Lone surrogates would not survive the next save.
        if (!text.toString().isValidUtf16())
            return refused(QStringLiteral("In the row file \"%1\", the text of row %2 holds half a character (a "
                                          "lone \\u surrogate).")
                               .arg(shownName(fileName))
                               .arg(number));
        const QJsonValue ticked = row.value(kTickedKey);
        if (ticked.isUndefined())
            return missing(QStringLiteral("row %1").arg(number), kTickedKey);
        if (!ticked.isBool())
            return wrongShape(QStringLiteral("row %1 is neither ticked (true) nor unticked (false)").arg(number));
        // Both QString values go to std::string as UTF-8 by toStdString.
        rowSet.rows[static_cast<std::size_t>(i)] = {text.toString().toStdString(), ticked.toBool()};
    }
    return {rowSet, {}};
}

QByteArray rowFileText(const RowSet &rowSet)
{
    // Written piece by piece: QJsonDocument would sort the keys.
    QByteArray text = "{\n";
    // Key names are plain ASCII and are written unescaped. Only the values pass through
    // jsonString.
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
    // A name with any suffix is left as it is. For example, "plot" becomes "plot.kurvo" while
    // "plot.json" stays unchanged.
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
    // An empty reason from writeFile gets a generic phrase.
    const QString reason = failure->empty() ? QStringLiteral("the file could not be written in whole")
                                            : QString::fromLocal8Bit(failure->c_str());
    return QStringLiteral("The row file \"%1\" could not be saved: %2.").arg(shownName(fileName), reason);
}

} // namespace kurvo::settings
