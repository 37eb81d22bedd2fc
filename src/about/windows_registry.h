#pragma once

#include "registry.h"

namespace kurvo::about {

// The Windows registry through advapi32. Keys are opened with read access only: a user
// without administrator rights may not open these keys for writing.
class WindowsRegistry : public Registry {
public:
    bool openKey(RootKey root, const std::string &path, KeyHandle &key) override;
    bool queryValue(KeyHandle key, const std::string &name, std::uint32_t &type, unsigned char *data,
                    std::uint32_t &size) override;
    void closeKey(KeyHandle key) override;
};

} // namespace kurvo::about
