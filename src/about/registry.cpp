/*
 * Chooses the registry at compile time: WindowsRegistry on Windows, DesktopRegistry searching the
 * environment's PATH elsewhere.
 */
#include "registry.h"

#ifdef _WIN32
#include "windows_registry.h"
#else
#include "desktop_registry.h"
#endif

namespace kurvo::about {

std::unique_ptr<Registry> systemRegistry()
{
#ifdef _WIN32
    return std::make_unique<WindowsRegistry>();
#else
    return std::make_unique<DesktopRegistry>();
#endif
}

} // namespace kurvo::about
