#pragma once

#include <QString>

namespace kurvo::about {

class Launcher;
class Registry;

// Where the registry names the system information tool (both under HKEY_LOCAL_MACHINE):
// first its full path, then the folder that holds it.
inline constexpr const char *kSysInfoPathKey = "SOFTWARE\\Microsoft\\Shared Tools\\MSINFO";
inline constexpr const char *kSysInfoPathValue = "PATH";
inline constexpr const char *kSysInfoFolderKey = "SOFTWARE\\Microsoft\\Shared Tools Location";
inline constexpr const char *kSysInfoFolderValue = "MSINFO";
inline constexpr const char *kSysInfoProgram = "\\MSINFO32.EXE";

inline const QString kSysInfoUnavailable = QStringLiteral("System Information Is Unavailable At This Time");

// True for an ordinary file: not a folder, and neither hidden nor a system file
// (on Linux a hidden file is one whose name starts with a dot).
bool isOrdinaryFile(const QString &path);

// Starts the system information tool that the registry names, without waiting for it;
// when none can be started, any failure included, says so in a message box.
void StartSysInfo(Registry &registry, Launcher &launcher);

// The same with the system's registry and a real process launcher, or with what a test
// has put in their place.
void StartSysInfo();

// Tests replace the registry and the launcher here; nullptr restores the real one.
void setSysInfoServices(Registry *registry, Launcher *launcher);

} // namespace kurvo::about
