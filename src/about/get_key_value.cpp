#include "get_key_value.h"

#include "common/failure.h"

#include <cstdio>

namespace kurvo::about {

namespace {

constexpr std::uint32_t kBufferSize = 1024;

// "&h", then each byte's hex digits without leading zeros, from the last byte to the first.
std::string dwordText(const std::string &bytes)
{
    std::string text = "&h";
    for (auto byte = bytes.rbegin(); byte != bytes.rend(); ++byte) {
        char digits[3];
        std::snprintf(digits, sizeof digits, "%X", static_cast<unsigned char>(*byte));
        text += digits;
    }
    return text;
}

class KeyCloser {
public:
    KeyCloser(Registry &registry, KeyHandle key) : registry_(registry), key_(key) {}
    ~KeyCloser() { registry_.closeKey(key_); }
    KeyCloser(const KeyCloser &) = delete;
    KeyCloser &operator=(const KeyCloser &) = delete;

private:
    Registry &registry_;
    KeyHandle key_;
};

} // namespace

bool GetKeyValue(Registry &registry, RootKey KeyRoot, const std::string &KeyName, const std::string &SubKeyRef,
                 std::string &KeyVal)
{
    KeyHandle hKey = 0;
    if (!registry.openKey(KeyRoot, KeyName, hKey)) {
        KeyVal.clear();
        return false;
    }
    const KeyCloser closer(registry, hKey);

    std::string tmpVal(kBufferSize, '\0');
    std::uint32_t KeyValType = 0;
    std::uint32_t KeyValSize = kBufferSize;
    if (!registry.queryValue(hKey, SubKeyRef, KeyValType, reinterpret_cast<unsigned char *>(tmpVal.data()),
                             KeyValSize)) {
        KeyVal.clear();
        return false;
    }

    // The character at position s (from 1) is dropped when it is the terminating NUL;
    // there is no position 0, so an empty value is a failure.
    const std::uint32_t s = KeyValSize;
    if (s == 0)
        throw Failure("Invalid procedure call or argument");
    tmpVal.resize(tmpVal[s - 1] == '\0' ? s - 1 : s);

    switch (KeyValType) {
    case kRegSz: KeyVal = tmpVal; break;
    case kRegDword: KeyVal = dwordText(tmpVal); break;
    default: break;
    }
    return true;
}

} // namespace kurvo::about
