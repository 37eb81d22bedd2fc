// Any bytes as a row file: either a clear refusal that names the file, or a row set that
// comes back unchanged when it is saved and read again.
#include "settings/row_file.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

void require(bool condition, const char *what)
{
    if (!condition) {
        std::fprintf(stderr, "row file: %s\n", what);
        std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    using namespace kurvo::settings;
    const QString name = QStringLiteral("fuzz.kurvo");
    const QByteArray bytes(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
    const RowFileRead read = parseRowFile(bytes, name);
    if (!read.rows) {
        require(read.error.contains(QLatin1String("\"fuzz.kurvo\"")), "a refusal that does not name the file");
        return 0;
    }
    require(read.error.isEmpty(), "a row set with an error");
    const QByteArray saved = rowFileText(*read.rows);
    const RowFileRead again = parseRowFile(saved, name);
    require(again.rows.has_value(), "a saved row set was refused");
    require(*again.rows == *read.rows, "a saved row set came back changed");
    require(rowFileText(*again.rows) == saved, "saving again gave other bytes");
    return 0;
}
