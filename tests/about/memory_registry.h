#pragma once

#include "about/registry.h"

#include <map>
#include <set>
#include <string>
#include <vector>

namespace kurvo::about {

// A registry held in memory, for tests. Key paths and value names compare without
// regard to case, as in the real registry. Every open and close is recorded.
class MemoryRegistry : public Registry {
public:
    // A key with no values.
    void addKey(RootKey root, const std::string &path);
    // Stores a value's bytes exactly as given (a text value's NUL is up to the caller).
    void setValue(RootKey root, const std::string &path, const std::string &name, std::uint32_t type,
                  const std::string &data);
    // The key exists but may not be opened.
    void denyAccess(RootKey root, const std::string &path);

    bool openKey(RootKey root, const std::string &path, KeyHandle &key) override;
    bool queryValue(KeyHandle key, const std::string &name, std::uint32_t &type, unsigned char *data,
                    std::uint32_t &size) override;
    void closeKey(KeyHandle key) override;

    // Every key path asked for, in order, whether or not it opened.
    const std::vector<std::string> &openAttempts() const { return openAttempts_; }
    int openCount() const { return openCount_; }
    // Keys opened and not yet closed.
    std::size_t openKeys() const { return open_.size(); }
    // Queries and closes given a handle that was not open.
    int strayCalls() const { return strayCalls_; }

private:
    struct Value {
        std::uint32_t type;
        std::string data;
    };
    struct Key {
        bool denied = false;
        std::map<std::string, Value> values;
    };
    static std::string keyId(RootKey root, const std::string &path);

    std::map<std::string, Key> keys_;
    std::map<KeyHandle, std::string> open_; // handle to key id
    KeyHandle nextHandle_ = 1;
    std::vector<std::string> openAttempts_;
    int openCount_ = 0;
    int strayCalls_ = 0;
};

} // namespace kurvo::about
