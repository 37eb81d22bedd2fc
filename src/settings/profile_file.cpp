#include "settings/profile_file.h"

#include "common/ascii_case.h"
#include "common/failure.h"
#include "common/write_target.h"
#include "settings/atomic_replace.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <optional>

namespace kurvo::settings {

namespace fs = std::filesystem;

namespace {

constexpr std::size_t kChunkBytes = 64 * 1024;
constexpr std::size_t kLineTextBytes = 64 * 1024;
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
constexpr const char *kInvalidArgument = "Invalid procedure call or argument";

bool isBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f';
}

std::string_view trimmed(std::string_view text)
{
    while (!text.empty() && isBlank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && isBlank(text.back()))
        text.remove_suffix(1);
    return text;
}

// One line of the file. Where its parts lie is known for the whole line; its text is kept
// only up to kLineTextBytes.
struct Line {
    std::uint64_t begin = 0;
    std::uint64_t end = 0; // the line feed, or the end of the file
    bool terminated = false;
    bool crlf = false;
    std::string text;
    std::optional<std::uint64_t> firstNonBlank, firstEquals, valueBegin, lastBracket, lastNonBlank;
    char firstChar = 0;      // at firstNonBlank
    char valueFirstChar = 0; // at valueBegin
    char lastChar = 0;       // at lastNonBlank
    char previous = 0;

    void reset(std::uint64_t offset)
    {
        begin = end = offset;
        terminated = crlf = false;
        text.clear();
        firstNonBlank = firstEquals = valueBegin = lastBracket = lastNonBlank = std::nullopt;
        firstChar = valueFirstChar = lastChar = previous = 0;
    }

    // A byte that is part of the line but of none of its names or values.
    void keep(char c)
    {
        if (text.size() < kLineTextBytes)
            text.push_back(c);
        previous = c;
    }

    void add(char c, std::uint64_t offset)
    {
        keep(c);
        if (isBlank(c))
            return;
        if (!firstNonBlank) {
            firstNonBlank = offset;
            firstChar = c;
        }
        lastNonBlank = offset;
        lastChar = c;
        if (c == ']')
            lastBracket = offset;
        if (!firstEquals && c == '=') {
            firstEquals = offset;
        } else if (firstEquals && !valueBegin) {
            valueBegin = offset;
            valueFirstChar = c;
        }
    }

    std::uint64_t after() const { return end + (terminated ? 1 : 0); }

    // The kept text between two offsets, cut where the kept text ends.
    std::string_view clipped(std::uint64_t from, std::uint64_t to) const
    {
        const std::uint64_t first = std::min<std::uint64_t>(from - begin, text.size());
        const std::uint64_t last = std::min<std::uint64_t>(to - begin, text.size());
        return std::string_view(text).substr(first, last - first);
    }

    // The kept text between two offsets, or nothing when it was not kept in whole.
    std::optional<std::string_view> slice(std::uint64_t from, std::uint64_t to) const
    {
        if (to - begin > text.size())
            return std::nullopt;
        return clipped(from, to);
    }
};

enum class LineKind { Blank, Comment, Header, Pair, Other };

LineKind kindOf(const Line &line)
{
    if (!line.firstNonBlank)
        return LineKind::Blank;
    if (line.firstChar == ';')
        return LineKind::Comment;
    if (line.firstChar == '[' && line.lastBracket)
        return LineKind::Header;
    if (line.firstEquals)
        return LineKind::Pair;
    return LineKind::Other;
}

// The name between the '[' and the last ']' of a section header.
std::optional<std::string_view> headerName(const Line &line)
{
    const auto name = line.slice(*line.firstNonBlank + 1, *line.lastBracket);
    return name ? std::optional(trimmed(*name)) : std::nullopt;
}

// The name before the first '=' of a key line.
std::optional<std::string_view> keyName(const Line &line)
{
    const auto name = line.slice(*line.firstNonBlank, *line.firstEquals);
    return name ? std::optional(trimmed(*name)) : std::nullopt;
}

// The value after the '=' of a key line, without its blanks and one pair of double quotes.
std::string valueOf(const Line &line)
{
    if (!line.valueBegin)
        return {};
    std::uint64_t from = *line.valueBegin;
    std::uint64_t to = *line.lastNonBlank + 1;
    if (to - from >= 2 && line.valueFirstChar == '"' && line.lastChar == '"') {
        ++from;
        --to;
    }
    return std::string(line.clipped(from, to));
}

// Reads a stream line by line in chunks of fixed size.
class LineReader {
public:
    explicit LineReader(std::istream &in) : in_(in) {}

    // The next line, false at the end of the stream.
    bool next(Line &line)
    {
        line.reset(offset_);
        bool any = false;
        while (pos_ < size_ || fill()) {
            const char *start = buffer_.data() + pos_;
            const std::size_t available = size_ - pos_;
            const auto *feed = static_cast<const char *>(std::memchr(start, '\n', available));
            const std::size_t count = feed ? static_cast<std::size_t>(feed - start) : available;
            for (std::size_t i = 0; i < count; ++i) {
                if (offset_ + i < bomBytes_)
                    line.keep(start[i]);
                else
                    line.add(start[i], offset_ + i);
            }
            offset_ += count;
            pos_ += count;
            any = any || count > 0;
            if (feed) {
                line.end = offset_;
                line.terminated = true;
                line.crlf = line.end > line.begin && line.previous == '\r';
                ++offset_;
                ++pos_;
                lastByte_ = '\n';
                return true;
            }
            if (count > 0)
                lastByte_ = start[count - 1];
        }
        line.end = offset_;
        return any;
    }

    std::uint64_t offset() const { return offset_; }
    char lastByte() const { return lastByte_; }

private:
    bool fill()
    {
        in_.read(buffer_.data(), static_cast<std::streamsize>(buffer_.size()));
        size_ = static_cast<std::size_t>(in_.gcount());
        pos_ = 0;
        if (offset_ == 0 && std::string_view(buffer_.data(), size_).starts_with(kByteOrderMark))
            bomBytes_ = kByteOrderMark.size();
        return size_ > 0;
    }

    std::istream &in_;
    std::array<char, kChunkBytes> buffer_{};
    std::size_t size_ = 0;
    std::size_t pos_ = 0;
    std::uint64_t offset_ = 0;
    std::uint64_t bomBytes_ = 0;
    char lastByte_ = 0;
};

// Where the key of a section is in a file, or where it would go.
struct Search {
    enum class Found { Nothing, Section, Key };
    Found found = Found::Nothing;
    Line keyLine;                     // Key
    std::uint64_t insertAt = 0;       // Section: after its last line that is not blank; Nothing: the end
    bool insertNeedsLineFeed = false; // the line before insertAt has no line feed
    std::string lineBreak = "\n";     // the file's own, from its first line
};

// Stops at the key or at the end of the first section of the name: later sections of the
// same name do not count.
Search search(std::istream &in, std::string_view section, std::string_view key)
{
    Search result;
    LineReader reader(in);
    Line line;
    bool inSection = false;
    bool lineBreakKnown = false;
    const auto insertAfter = [&result](const Line &l) {
        result.insertAt = l.after();
        result.insertNeedsLineFeed = !l.terminated;
    };
    while (reader.next(line)) {
        if (line.terminated && !lineBreakKnown) {
            result.lineBreak = line.crlf ? "\r\n" : "\n";
            lineBreakKnown = true;
        }
        const LineKind kind = kindOf(line);
        if (kind == LineKind::Header) {
            if (inSection) {
                result.found = Search::Found::Section;
                return result;
            }
            const auto name = headerName(line);
            if (name && equalIgnoringAsciiCase(*name, section)) {
                inSection = true;
                insertAfter(line);
            }
        } else if (inSection) {
            if (kind == LineKind::Pair) {
                const auto name = keyName(line);
                if (name && equalIgnoringAsciiCase(*name, key)) {
                    result.found = Search::Found::Key;
                    result.keyLine = std::move(line);
                    return result;
                }
            }
            if (kind != LineKind::Blank)
                insertAfter(line);
        }
    }
    if (inSection) {
        result.found = Search::Found::Section;
    } else {
        result.insertAt = reader.offset();
        result.insertNeedsLineFeed = reader.offset() > 0 && reader.lastByte() != '\n';
    }
    return result;
}

bool hasByteOf(std::string_view text, std::string_view bytes)
{
    return text.find_first_of(bytes) != std::string_view::npos;
}

void checkArguments(std::string_view section, std::string_view key, std::string_view value)
{
    const std::string_view lineBreakOrNul("\r\n\0", 3);
    const bool badSection = section.empty() || hasByteOf(section, lineBreakOrNul);
    const bool badKey = key.empty() || hasByteOf(key, lineBreakOrNul) || key.find('=') != key.npos || key.front() == ';'
        || key.front() == '[';
    if (badSection || badKey || hasByteOf(value, lineBreakOrNul))
        throw Failure(kInvalidArgument);
}

bool copyBytes(std::istream &in, std::FILE *out, std::uint64_t count)
{
    std::array<char, kChunkBytes> buffer;
    while (count > 0) {
        const auto want = static_cast<std::streamsize>(std::min<std::uint64_t>(count, buffer.size()));
        in.read(buffer.data(), want);
        const auto got = static_cast<std::size_t>(in.gcount());
        if (got == 0 || std::fwrite(buffer.data(), 1, got, out) != got)
            return false;
        count -= got;
    }
    return true;
}

bool copyRest(std::istream &in, std::FILE *out)
{
    std::array<char, kChunkBytes> buffer;
    while (in) {
        in.read(buffer.data(), static_cast<std::streamsize>(buffer.size()));
        const auto got = static_cast<std::size_t>(in.gcount());
        if (got > 0 && std::fwrite(buffer.data(), 1, got, out) != got)
            return false;
    }
    return !in.bad();
}

// Bytes begin to end of the old file give way to the text.
struct Edit {
    std::uint64_t begin = 0;
    std::uint64_t end = 0;
    std::string text;
};

Edit editFor(const Search &found, std::string_view section, std::string_view key, std::string_view value)
{
    const std::string lineFeed = found.insertNeedsLineFeed ? found.lineBreak : std::string();
    const std::string keyLine = std::string(key) + "=" + std::string(value) + found.lineBreak;
    switch (found.found) {
    case Search::Found::Key: {
        const Line &line = found.keyLine;
        if (!line.valueBegin)
            return {*line.firstEquals + 1, *line.firstEquals + 1, std::string(value)};
        return {*line.valueBegin, *line.lastNonBlank + 1, std::string(value)};
    }
    case Search::Found::Section: return {found.insertAt, found.insertAt, lineFeed + keyLine};
    case Search::Found::Nothing: break;
    }
    return {found.insertAt, found.insertAt, lineFeed + "[" + std::string(section) + "]" + found.lineBreak + keyLine};
}

// The old file (none when old is null) with the edit, written in the target's place.
bool replaceWithEdit(const fs::path &target, std::istream *old, const Edit &edit, std::optional<fs::perms> perms)
{
    using write_faults::injected;
    using write_faults::Step;
    return replaceFile(
        target,
        [&](std::FILE *out) {
            bool ok = (!old || (!injected(Step::CopyBefore) && copyBytes(*old, out, edit.begin)))
                && !injected(Step::WriteEdit)
                && std::fwrite(edit.text.data(), 1, edit.text.size(), out) == edit.text.size();
            if (ok && old) {
                old->seekg(static_cast<std::streamoff>(edit.end));
                ok = !injected(Step::CopyAfter) && copyRest(*old, out);
            }
            return ok;
        },
        perms);
}

} // namespace

std::string readProfileString(const fs::path &file, std::string_view section, std::string_view key,
                              std::string_view defaultValue)
{
    section = trimmed(section);
    key = trimmed(key);
    std::error_code error;
    // Only an ordinary file: a pipe or a device at the path could block or never end.
    if (section.empty() || key.empty() || !fs::is_regular_file(file, error))
        return std::string(defaultValue);
    std::ifstream in(file, std::ios::binary);
    if (!in)
        return std::string(defaultValue);
    const Search found = search(in, section, key);
    if (found.found != Search::Found::Key)
        return std::string(defaultValue);
    return valueOf(found.keyLine);
}

bool writeProfileString(const fs::path &file, std::string_view section, std::string_view key, std::string_view value)
{
    section = trimmed(section);
    key = trimmed(key);
    checkArguments(section, key, value);

    // Through a link, so that a settings file kept elsewhere stays where it is. Only a
    // regular file is a settings file: a pipe or a device is neither read nor written.
    const WriteTarget written = writeTargetOf(file);
    if (written.way != WriteWay::Replace)
        return false;
    const fs::path &target = written.path;
    std::error_code error;
    const fs::file_status status = fs::status(target, error);
    const bool exists = fs::exists(status);
    if (exists && !fs::is_regular_file(status))
        return false;

    std::ifstream in;
    Search found;
    if (exists) {
        in.open(target, std::ios::binary);
        if (!in)
            return false;
        found = search(in, section, key);
        if (in.bad())
            return false;
        in.clear();
        in.seekg(0);
    }

    const Edit edit = editFor(found, section, key, value);
    // A new file gets the permissions of any other new file; a replaced one keeps its own.
    return replaceWithEdit(target, exists ? &in : nullptr, edit,
                           exists ? std::optional(status.permissions()) : std::nullopt);
}

} // namespace kurvo::settings
