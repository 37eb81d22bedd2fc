/*
 * Tests that a DesktopRegistry searching only a temporary folder answers the system-information
 * look-ups. The fixture writes small shell scripts, executable or not, into that folder. Each test
 * looks the path up through GetKeyValue, or through the registry's open, query and close calls
 * directly.
 */
#include "about/desktop_registry.h"
#include "about/get_key_value.h"
#include "about/sys_info.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace kurvo::about {
namespace {

class DesktopRegistryTest : public ::testing::Test {
protected:
    QString addProgram(const QString &name, bool executable = true)
    {
        const QString path = QDir(folder.path()).filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("#!/bin/sh\n");
        file.close();
        QFile::Permissions permissions = QFile::ReadOwner | QFile::WriteOwner;
        if (executable)
            permissions |= QFile::ExeOwner;
        file.setPermissions(permissions);
        return path;
    }

    bool lookUp(const char *key, const char *value, std::string &keyVal)
    {
        return GetKeyValue(registry, kHkeyLocalMachine, key, value, keyVal);
    }

    QTemporaryDir folder;
    // Declared after folder, so the folder already exists when the registry is built from its
    // path; members are initialised in declaration order.
    DesktopRegistry registry{QStringList{folder.path()}};
};

TEST_F(DesktopRegistryTest, NamesTheFirstInstalledToolByItsFullPath)
{
    addProgram(QStringLiteral("hardinfo"));
    // The test expects kinfocenter although hardinfo is written first, so the order that decides
    // is not the order of creation.
    const QString kinfocenter = addProgram(QStringLiteral("kinfocenter"));

    std::string path;
    ASSERT_TRUE(lookUp(kSysInfoPathKey, kSysInfoPathValue, path));
    EXPECT_EQ(QString::fromLocal8Bit(path), kinfocenter);

    // Stored as a text value with its terminating NUL.
    KeyHandle key = 0;
    ASSERT_TRUE(registry.openKey(kHkeyLocalMachine, kSysInfoPathKey, key));
    unsigned char data[1024];
    std::uint32_t type = 0;
    std::uint32_t size = sizeof data;
    ASSERT_TRUE(registry.queryValue(key, kSysInfoPathValue, type, data, size));
    registry.closeKey(key);
    EXPECT_EQ(type, kRegSz);
    // The size counts the NUL: a path of 20 bytes gives 21.
    EXPECT_EQ(size, path.size() + 1);
    EXPECT_EQ(data[size - 1], '\0');
}

TEST_F(DesktopRegistryTest, SkipsFilesThatCannotRun)
{
    addProgram(QStringLiteral("kinfocenter"), false);
    const QString hardinfo = addProgram(QStringLiteral("hardinfo"));

    std::string path;
    ASSERT_TRUE(lookUp(kSysInfoPathKey, kSysInfoPathValue, path));
    EXPECT_EQ(QString::fromLocal8Bit(path), hardinfo);
}

TEST_F(DesktopRegistryTest, WithoutAToolNeitherLookUpFindsAnything)
{
    addProgram(QStringLiteral("not-a-system-tool"));
    // Preset to a non-empty value so the test proves that a failed look-up empties the output.
    std::string text = "entry";
    EXPECT_FALSE(lookUp(kSysInfoPathKey, kSysInfoPathValue, text));
    EXPECT_EQ(text, "");

    // Even with hardinfo2 present, the folder look-up still fails and empties its output.
    addProgram(QStringLiteral("hardinfo2"));
    text = "entry";
    EXPECT_FALSE(lookUp(kSysInfoFolderKey, kSysInfoFolderValue, text));
    EXPECT_EQ(text, "");
}

} // namespace
} // namespace kurvo::about
