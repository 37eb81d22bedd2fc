/*
 * Finds the system information tool through the Registry and Launcher interfaces and starts it,
 * turning every failure into one message box. startTool first tries the full-path value. Failing
 * that, it joins the folder value with the program name and starts the result only when it is an
 * ordinary file. The StartSysInfo that takes no arguments uses whatever a test has installed
 * through setSysInfoServices, and otherwise the system registry and a process launcher.
 */
#include "sys_info.h"

#include "get_key_value.h"
#include "launcher.h"
#include "registry.h"
#include "ui/message_box.h"

#include <QFileInfo>
#include <exception>
#include <memory>
#include <string>

#ifdef _WIN32
#include <QDir>
#include <windows.h>
#endif

namespace kurvo::about {

namespace {

// Set through setSysInfoServices and not owned here; they must outlive every StartSysInfo call
// that uses them.
Registry *testRegistry = nullptr;
Launcher *testLauncher = nullptr;

// True when a tool was started; throws when a step fails.
bool startTool(Registry &registry, Launcher &launcher)
{
    std::string SysInfoPath;
    if (GetKeyValue(registry, kHkeyLocalMachine, kSysInfoPathKey, kSysInfoPathValue, SysInfoPath)) {
        // Started as read: whether it exists is the start's concern.
        launcher.start(QString::fromLocal8Bit(SysInfoPath));
        return true;
    }
    // The failed first read left SysInfoPath empty, and this read fills it again.
    if (GetKeyValue(registry, kHkeyLocalMachine, kSysInfoFolderKey, kSysInfoFolderValue, SysInfoPath)) {
        const QString program = QString::fromLocal8Bit(SysInfoPath) + QLatin1String(kSysInfoProgram);
        if (isOrdinaryFile(program)) {
            launcher.start(program);
            return true;
        }
    }
    return false;
}

} // namespace

bool isOrdinaryFile(const QString &path)
{
#ifdef _WIN32
    const DWORD attributes = GetFileAttributesW(QDir::toNativeSeparators(path).toStdWString().c_str());
    return attributes != INVALID_FILE_ATTRIBUTES
        && (attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM)) == 0;
#else
    const QFileInfo info(path);
    return info.isFile() && !info.fileName().startsWith(QLatin1Char('.'));
#endif
}

void StartSysInfo(Registry &registry, Launcher &launcher)
{
    bool started = false;
    try {
        started = startTool(registry, launcher);
    } catch (const std::exception &) {
        // Whatever failed, the tool is unavailable.
    }
    // Covers both ways to fail: no tool named (false), and any exception, such as Failure from an
    // empty value or a start that fails.
    if (!started)
        ui::MsgBox(kSysInfoUnavailable, ui::vbOKOnly, ui::kAppTitle);
}

void StartSysInfo()
{
    // Holds the system registry only when no test registry is set, and frees it when the call
    // ends.
    std::unique_ptr<Registry> systemOne;
    Registry *registry = testRegistry;
    if (!registry) {
        systemOne = systemRegistry();
        registry = systemOne.get();
    }
    ProcessLauncher processLauncher;
    StartSysInfo(*registry, testLauncher ? *testLauncher : processLauncher);
}

void setSysInfoServices(Registry *registry, Launcher *launcher)
{
    testRegistry = registry;
    testLauncher = launcher;
}

} // namespace kurvo::about
