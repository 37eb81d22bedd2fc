#pragma once

#include "registry.h"

#include <QStringList>

namespace kurvo::about {

// Stands in for the Windows registry on a desktop without one. It holds a single key,
// the one that names the system information tool: its value "PATH" is the full path of
// the first of a few known system information programs found on the search path, as a
// text value with its terminating NUL. There is no key giving the tool's folder.
class DesktopRegistry : public Registry {
public:
    // Empty folders mean the PATH of the environment.
    explicit DesktopRegistry(QStringList folders = {});

    // The programs looked for, in order of preference.
    static const QStringList &candidates();

    bool openKey(RootKey root, const std::string &path, KeyHandle &key) override;
    bool queryValue(KeyHandle key, const std::string &name, std::uint32_t &type, unsigned char *data,
                    std::uint32_t &size) override;
    void closeKey(KeyHandle key) override;

private:
    QStringList folders_;
};

} // namespace kurvo::about
