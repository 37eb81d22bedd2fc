/*
 * Keeps keys in a map indexed by root number and lower-cased path, each holding lower-cased value
 * names with a type and raw bytes. openKey hands out rising handles mapped to a key's id;
 * queryValue and closeKey look handles up in that map, and each unknown handle counts as a stray
 * call.
 */
#include "memory_registry.h"

#include <algorithm>
#include <cctype>
#include <cstring>

namespace kurvo::about {

namespace {

std::string folded(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

} // namespace

std::string MemoryRegistry::keyId(RootKey root, const std::string &path)
{
    return std::to_string(root) + '\\' + folded(path);
}

void MemoryRegistry::addKey(RootKey root, const std::string &path)
{
    keys_[keyId(root, path)];
}

void MemoryRegistry::setValue(RootKey root, const std::string &path, const std::string &name, std::uint32_t type,
                              const std::string &data)
{
    keys_[keyId(root, path)].values[folded(name)] = Value{type, data};
}

void MemoryRegistry::denyAccess(RootKey root, const std::string &path)
{
    // As with addKey and setValue, operator[] creates the key when absent, so a denied key exists
    // but openKey refuses it.
    keys_[keyId(root, path)].denied = true;
}

bool MemoryRegistry::openKey(RootKey root, const std::string &path, KeyHandle &key)
{
    // Recorded before the lookup, so failed opens appear in openAttempts too.
    openAttempts_.push_back(path);
    const auto found = keys_.find(keyId(root, path));
    if (found == keys_.end() || found->second.denied)
        return false;
    key = nextHandle_++;
    open_[key] = found->first;
    ++openCount_;
    return true;
}

bool MemoryRegistry::queryValue(KeyHandle key, const std::string &name, std::uint32_t &type, unsigned char *data,
                                std::uint32_t &size)
{
    const auto openKey = open_.find(key);
    if (openKey == open_.end()) {
        ++strayCalls_;
        return false;
    }
    const auto &values = keys_.at(openKey->second).values;
    const auto found = values.find(folded(name));
    if (found == values.end())
        return false;
    const Value &value = found->second;
    // Too small a buffer gets the needed size written back and false, with type and data left
    // untouched.
    if (value.data.size() > size) {
        size = static_cast<std::uint32_t>(value.data.size());
        return false;
    }
    type = value.type;
    size = static_cast<std::uint32_t>(value.data.size());
    std::memcpy(data, value.data.data(), value.data.size());
    return true;
}

void MemoryRegistry::closeKey(KeyHandle key)
{
    if (open_.erase(key) == 0)
        ++strayCalls_;
}

} // namespace kurvo::about
