#include "app/table_output.h"

#include "app/command_rows.h"
#include "kurvo/identity.h"
#include "plot/value_table.h"

#include <string>

using kurvo::plot::TableRange;
using kurvo::plot::ValueTable;

namespace {

// Lines go out in chunks of about this many bytes: no flush per line, and never more of the
// table in memory than one chunk.
constexpr std::size_t kChunkSize = 64 * 1024;

// The columns: the rows that show values, of the expressions alone or of a row file's rows
// with the expressions over them. None when the file cannot be used: its message is in
// `error`.
std::optional<std::vector<std::string>> columns(const TableOptions &options, QString &error)
{
    const std::variant<kurvo::RowSet, QString> read = commandRows(options.rowsFile, options.expressions);
    if (const QString *message = std::get_if<QString>(&read)) {
        error = *message;
        return std::nullopt;
    }
    return kurvo::textsWithValues(std::get<kurvo::RowSet>(read));
}

} // namespace

int runTable(const TableOptions &options, std::FILE *out, std::FILE *err)
{
    QString error;
    std::optional<std::vector<std::string>> expressions = columns(options, error);
    if (!expressions) {
        std::fprintf(err, "%s: %s\n", kurvo::identity::kProgramName, error.toUtf8().constData());
        return kExitUsage;
    }
    ValueTable table(TableRange::read(options.from, options.to, options.step, tableRangeNames()),
                     std::move(*expressions));
    std::string chunk;
    chunk.reserve(kChunkSize + 4096);
    table.appendHeaderText(chunk);
    bool allFine = true;
    bool written = true;
    for (std::int64_t line = 0; line < table.lineCount() && written; ++line) {
        allFine = table.appendLineText(line, chunk) && allFine;
        if (chunk.size() >= kChunkSize) {
            written = std::fwrite(chunk.data(), 1, chunk.size(), out) == chunk.size();
            chunk.clear();
        }
    }
    written = written && std::fwrite(chunk.data(), 1, chunk.size(), out) == chunk.size() && std::fflush(out) == 0;
    if (!written) {
        std::fprintf(err, "%s: could not write the table\n", kurvo::identity::kProgramName);
        return kExitNotWritten;
    }
    return allFine ? 0 : kExitExpressionFailed;
}
