// Any file contents, then a read and a write of the accuracy key. The read never fails;
// the write changes only the key's line, or adds it (with its section), and agrees with
// the read on which line that is; a second read gives the written value.
#include "settings/profile_file.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kSection = "GRAPH DRAWING";
constexpr std::string_view kKey = "Accuracy";
constexpr std::string_view kDefault = "<default>";
constexpr std::size_t kLineTextBytes = 64 * 1024;

void require(bool condition, const char *what)
{
    if (!condition) {
        std::fprintf(stderr, "profile file: %s\n", what);
        std::abort();
    }
}

fs::path workFolder;

void removeWorkFolder()
{
    std::error_code ignored;
    fs::remove_all(workFolder, ignored);
}

std::string readBytes(const fs::path &file)
{
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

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

bool sameName(std::string_view a, std::string_view b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

// The pieces of a text between line feeds.
std::vector<std::string_view> pieces(std::string_view text)
{
    std::vector<std::string_view> result;
    for (;;) {
        const std::size_t feed = text.find('\n');
        result.push_back(text.substr(0, feed));
        if (feed == std::string_view::npos)
            return result;
        text.remove_prefix(feed + 1);
    }
}

// The value a line gives the key, or nothing when it is no line of the key.
bool keyValue(std::string_view line, std::string &value)
{
    line = trimmed(line);
    const std::size_t equals = line.find('=');
    if (line.empty() || line.front() == ';' || line.front() == '[' || equals == std::string_view::npos
        || !sameName(trimmed(line.substr(0, equals)), kKey))
        return false;
    std::string_view text = trimmed(line.substr(equals + 1));
    if (text.size() >= 2 && text.front() == '"' && text.back() == '"')
        text = text.substr(1, text.size() - 2);
    value = text;
    return true;
}

} // namespace

// Shared memory where it can be written, since the writes flush to the disk every
// time; some containers have a /dev/shm that cannot, and then the temporary folder.
extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    const std::string name = "kurvo-fuzz-" + std::to_string(::getpid());
    std::error_code noTemporaryFolder;
    for (const fs::path &base : {fs::path("/dev/shm"), fs::temp_directory_path(noTemporaryFolder)}) {
        std::error_code failed;
        if (!base.empty() && fs::create_directories(base / name, failed)) {
            workFolder = base / name;
            std::atexit(removeWorkFolder);
            return 0;
        }
    }
    std::fprintf(stderr, "profile file: neither /dev/shm nor the temporary folder can be written\n");
    std::exit(1);
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const fs::path file = workFolder / "kurvo.ini";
    const std::string before(reinterpret_cast<const char *>(data), size);
    std::ofstream(file, std::ios::binary | std::ios::trunc).write(before.data(), static_cast<std::streamsize>(size));

    const std::string read = kurvo::settings::readProfileString(file, kSection, kKey, kDefault);
    require(readBytes(file) == before, "the read changed the file");

    const std::string value(1, static_cast<char>('1' + size % 3));
    require(kurvo::settings::writeProfileString(file, kSection, kKey, value), "the write was refused");
    const std::string after = readBytes(file);
    require(std::distance(fs::directory_iterator(workFolder), fs::directory_iterator()) == 1,
            "the write left another file");

    // The lines that differ: what is left between the longest common start and end.
    const auto old = pieces(before);
    const auto now = pieces(after);
    std::size_t start = 0;
    while (start < old.size() && start < now.size() && old[start] == now[start])
        ++start;
    std::size_t end = 0;
    while (end < old.size() - start && end < now.size() - start
           && old[old.size() - 1 - end] == now[now.size() - 1 - end])
        ++end;
    std::vector<std::string_view> removed(old.begin() + static_cast<std::ptrdiff_t>(start),
                                          old.end() - static_cast<std::ptrdiff_t>(end));
    std::vector<std::string_view> added(now.begin() + static_cast<std::ptrdiff_t>(start),
                                        now.end() - static_cast<std::ptrdiff_t>(end));

    // A last line without a line feed gains the file's line break, CR and all.
    if (removed.size() == 1 && start + 1 == old.size() && !added.empty()
        && added.front() == std::string(removed.front()) + "\r") {
        removed.clear();
        added.erase(added.begin());
    }

    require(removed.size() <= 1, "the write changed more than one line");
    std::string oldValue;
    if (removed.size() == 1) {
        require(keyValue(removed.front(), oldValue), "the write changed a line that is not the key's");
        // Names and values count only by the first 64 KiB of their line.
        const bool cut = removed.front().size() > kLineTextBytes && oldValue.starts_with(read);
        require(read == oldValue || cut, "the read found another line than the write");
        require(added.size() == 1, "the key's line was not replaced by one line");
    } else if (!added.empty()) {
        require(read == kDefault, "the write added the key that the read found");
    } else {
        require(read == value, "the file is unchanged but did not hold the value");
    }
    for (std::size_t i = 0; i < added.size(); ++i) {
        const std::string_view line = added[i];
        std::string newValue;
        const bool lastEmpty = line.empty() && i + 1 == added.size() && end == 0;
        const bool header = trimmed(line) == "[GRAPH DRAWING]";
        require(lastEmpty || header || (keyValue(line, newValue) && newValue == value),
                "the write added a line that is neither the key's nor its section's");
    }

    require(kurvo::settings::readProfileString(file, kSection, kKey, kDefault) == value,
            "the second read did not give the written value");
    return 0;
}
