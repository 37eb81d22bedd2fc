#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace kurvo::about {

// A root key handle as the registry functions take it (32 bits, as on the desktop system).
using RootKey = std::int32_t;
inline constexpr RootKey kHkeyLocalMachine = static_cast<RootKey>(0x80000002u);

// An open key, as handed out by Registry::openKey.
using KeyHandle = std::uintptr_t;

// Value types.
inline constexpr std::uint32_t kRegSz = 1;       // text
inline constexpr std::uint32_t kRegExpandSz = 2; // text with variable references
inline constexpr std::uint32_t kRegBinary = 3;
inline constexpr std::uint32_t kRegDword = 4; // 32-bit number, lowest byte first

// The three registry calls GetKeyValue needs. Keys are opened for reading only.
class Registry {
public:
    virtual ~Registry() = default;

    // True when the key exists and may be read; `key` then holds its handle.
    virtual bool openKey(RootKey root, const std::string &path, KeyHandle &key) = 0;

    // Reads a value's type and bytes into `data`. `size` goes in as the buffer's size and
    // comes out as the number of bytes stored. A value larger than the buffer fails.
    virtual bool queryValue(KeyHandle key, const std::string &name, std::uint32_t &type, unsigned char *data,
                            std::uint32_t &size) = 0;

    // Never fails: it runs while GetKeyValue unwinds.
    virtual void closeKey(KeyHandle key) = 0;
};

// The registry of the system Kurvo runs on: the real one on Windows, elsewhere the
// desktop stand-in that names the system's information tool.
std::unique_ptr<Registry> systemRegistry();

} // namespace kurvo::about
