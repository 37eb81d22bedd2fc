#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace kurvo::settings {

// Kurvo's own profile-file (INI) service, following the rules of the Windows one so that
// the file reads the same to any other INI reader:
// - section and key names match regardless of case; blanks around names and values are
//   ignored; a value in double quotes loses them; lines starting with ';' are comments;
//   lines may end in CR LF or LF; a UTF-8 byte-order mark at the start is skipped;
// - the first section of a name and the first key of a name in it are the ones that count;
// - a line counts only by its first 64 KiB for names and values, so that memory stays
//   bounded whatever the file holds.

// The value of the key in the section, or the default when the file, the section or the
// key is missing, or when the path is no readable ordinary file. Never creates the file and
// never fails.
std::string readProfileString(const std::filesystem::path &file, std::string_view section, std::string_view key,
                              std::string_view defaultValue);

// Stores the value under the key in the section: replaces the key's value, or adds the key
// at the end of its section, or adds the section with the key at the end of the file, and
// leaves every other line as it was, byte for byte. A missing file is created. The new file
// is written beside the old one and then replaces it, so the settings file is always either
// the old one or the new one in whole.
// Returns false, with the old file left as it was, when the file system refuses the write
// (a missing or read-only folder, a full disk, a directory at the path).
// Throws Failure("Invalid procedure call or argument") for a section or key that is blank
// or could not be read back (a line break, a NUL; a key with '=' or starting with ';' or
// '['), or a value with a line break or a NUL.
bool writeProfileString(const std::filesystem::path &file, std::string_view section, std::string_view key,
                        std::string_view value);

} // namespace kurvo::settings
