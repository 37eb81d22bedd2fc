/*
 * Writes a ValueTable as CSV through a string buffer that goes to the file each time it passes 64
 * KiB. The header and each computed line are appended to it, and the progress callback is asked
 * before every 4096th line and once after the last flush.
 */
#include "plot/table_csv.h"

namespace kurvo::plot {

namespace {

// Lines between two calls of the progress, and bytes written at once.
constexpr std::int64_t kProgressLines = 4096;
constexpr std::size_t kChunkSize = 64 * 1024;

bool flush(std::string &chunk, std::FILE *out)
{
    // A short write counts as a failure.
    const bool written = std::fwrite(chunk.data(), 1, chunk.size(), out) == chunk.size();
    chunk.clear();
    return written;
}

} // namespace

void appendCsvField(std::string &out, std::string_view field)
{
    if (field.find_first_of(",\"\r\n") == std::string_view::npos) {
        out += field;
        return;
    }
    out += '"';
    for (char c : field) {
        if (c == '"')
            out += '"';
        out += c;
    }
    out += '"';
}

bool writeTableCsv(ValueTable &table, std::FILE *out, const std::function<bool(std::int64_t)> &progress)
{
    std::string chunk;
    chunk.reserve(kChunkSize + 4096);
    chunk += 'x';
    for (const std::string &expression : table.expressions()) {
        chunk += ',';
        appendCsvField(chunk, expression);
    }
    chunk += '\n';
    std::vector<TableCell> cells;
    std::string cellText;
    for (std::int64_t line = 0; line < table.lineCount(); ++line) {
        if (line % kProgressLines == 0 && !progress(line))
            return false;
        table.computeLine(line, cells);
        table.range().appendXText(line, chunk);
        for (const TableCell &cell : cells) {
            chunk += ',';
            cellText.clear();
            // A failed cell's text is an error description that may hold a comma or a quote, so
            // cells go through appendCsvField; the x text is written as it is.
            appendCellText(cell, cellText);
            appendCsvField(chunk, cellText);
        }
        chunk += '\n';
        if (chunk.size() >= kChunkSize && !flush(chunk, out))
            return false;
    }
    // The progress hears the full count only when the last flush succeeded.
    return flush(chunk, out) && progress(table.lineCount());
}

} // namespace kurvo::plot
