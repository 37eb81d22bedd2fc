#include "app/table_output.h"

#include "kurvo/identity.h"
#include "plot/value_table.h"

#include <string>

using kurvo::plot::TableRange;
using kurvo::plot::ValueTable;

namespace {

// Lines go out in chunks of about this many bytes: no flush per line, and never more of the
// table in memory than one chunk.
constexpr std::size_t kChunkSize = 64 * 1024;

} // namespace

int runTable(const TableOptions &options, std::FILE *out, std::FILE *err)
{
    ValueTable table(TableRange::read(options.from, options.to, options.step), options.expressions);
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
