/*
 * Passes the Registry calls straight to advapi32's ANSI functions, turning KeyHandle into HKEY and
 * back by reinterpretation. Keys open with KEY_READ only.
 */
#include "windows_registry.h"

#include <windows.h>

namespace kurvo::about {

namespace {

HKEY toHkey(KeyHandle key)
{
    return reinterpret_cast<HKEY>(key);
}

} // namespace

bool WindowsRegistry::openKey(RootKey root, const std::string &path, KeyHandle &key)
{
    // Root keys are sign-extended 32-bit values, as the HKEY_ constants are defined.
    const HKEY rootKey = reinterpret_cast<HKEY>(static_cast<ULONG_PTR>(static_cast<LONG>(root)));
    // Stays untouched unless RegOpenKeyExA succeeds, so the caller's key is written only on
    // success.
    HKEY opened = nullptr;
    if (RegOpenKeyExA(rootKey, path.c_str(), 0, KEY_READ, &opened) != ERROR_SUCCESS)
        return false;
    key = reinterpret_cast<KeyHandle>(opened);
    return true;
}

bool WindowsRegistry::queryValue(KeyHandle key, const std::string &name, std::uint32_t &type, unsigned char *data,
                                 std::uint32_t &size)
{
    DWORD valueType = 0;
    DWORD valueSize = size;
    const LSTATUS status = RegQueryValueExA(toHkey(key), name.c_str(), nullptr, &valueType, data, &valueSize);
    // Copied back even on failure, so a buffer that is too short still reports the size the value
    // needs.
    size = valueSize;
    if (status != ERROR_SUCCESS)
        return false;
    // The type is set only on success; on failure the caller's type is left as it was.
    type = valueType;
    return true;
}

void WindowsRegistry::closeKey(KeyHandle key)
{
    // The result is ignored, so closeKey cannot fail while GetKeyValue unwinds.
    RegCloseKey(toHkey(key));
}

} // namespace kurvo::about
