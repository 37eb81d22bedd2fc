/*
 * Answers the two registry queries that name the system information tool, for a desktop that has
 * no registry. openKey accepts only the local-machine root with the tool's path key, compared
 * without regard to case, and hands back one fixed handle. queryValue accepts only that handle and
 * the value name, then walks the candidates in order and returns the first one found as
 * NUL-terminated local 8-bit text. closeKey has nothing to release.
 */
#include "desktop_registry.h"

#include "sys_info.h"

#include <QStandardPaths>
#include <cstring>

namespace kurvo::about {

namespace {

// The only handle openKey hands out; queryValue refuses every other.
constexpr KeyHandle kToolKey = 1;

bool sameName(const std::string &a, const char *b)
{
    return QString::fromStdString(a).compare(QLatin1String(b), Qt::CaseInsensitive) == 0;
}

} // namespace

DesktopRegistry::DesktopRegistry(QStringList folders) : folders_(std::move(folders)) {}

const QStringList &DesktopRegistry::candidates()
{
    // Graphical tools that show the hardware and system details and start with no arguments.
    static const QStringList names{
        QStringLiteral("kinfocenter"), QStringLiteral("hardinfo2"), QStringLiteral("hardinfo"),
        QStringLiteral("lshw-gtk"),    QStringLiteral("cpu-x"),
    };
    return names;
}

bool DesktopRegistry::openKey(RootKey root, const std::string &path, KeyHandle &key)
{
    // The folder key never opens here, so the folder lookup in StartSysInfo finds nothing on this
    // registry.
    if (root != kHkeyLocalMachine || !sameName(path, kSysInfoPathKey))
        return false;
    key = kToolKey;
    return true;
}

bool DesktopRegistry::queryValue(KeyHandle key, const std::string &name, std::uint32_t &type, unsigned char *data,
                                 std::uint32_t &size)
{
    if (key != kToolKey || !sameName(name, kSysInfoPathValue))
        return false;
    for (const QString &program : candidates()) {
        const QString found = QStandardPaths::findExecutable(program, folders_);
        if (found.isEmpty())
            continue;
        const QByteArray text = found.toLocal8Bit();
        const auto stored = static_cast<std::uint32_t>(text.size() + 1);
        // A buffer that is too short fails, with size raised to the bytes needed: a 20-character
        // path needs 21.
        if (stored > size) {
            size = stored;
            return false;
        }
        std::memcpy(data, text.constData(), stored); // with its NUL
        type = kRegSz;
        size = stored;
        return true;
    }
    // No candidate was found in the folders, so the value cannot be read.
    return false;
}

void DesktopRegistry::closeKey(KeyHandle) {}

} // namespace kurvo::about
