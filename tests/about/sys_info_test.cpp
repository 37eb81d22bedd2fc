/*
 * Tests StartSysInfo with a MemoryRegistry, a StubLauncher and message boxes caught by a handler
 * instead of shown. Once the path value under kSysInfoPathKey is read, its text is started as it
 * is, and any failure ends in the one unavailable message without reading the folder key. When no
 * path can be read, MSINFO32.EXE in the folder named under kSysInfoFolderKey is started if it is
 * an ordinary file that is not hidden. ProcessLauncher is tested on its own with real programs.
 */
#include "about/launcher.h"
#include "about/sys_info.h"
#include "common/failure.h"
#include "memory_registry.h"
#include "ui/message_box.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

#include <vector>

// Readable failures for texts.
inline void PrintTo(const QString &text, std::ostream *out)
{
    *out << '"' << text.toStdString() << '"';
}

namespace kurvo::about {
namespace {

// Records what it is asked to start; starts nothing, fails on request, or hands the
// program to the real launcher.
class StubLauncher : public Launcher {
public:
    enum Mode { Succeed, Fail, Real };

    // The program is recorded before failing or starting, so started lists every attempt, even one
    // that threw.
    void start(const QString &program) override
    {
        started.push_back(program);
        if (mode == Fail)
            throw Failure("File not found");
        if (mode == Real)
            ProcessLauncher().start(program);
    }

    std::vector<QString> started;
    Mode mode = Succeed;
};

class StartSysInfoTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Each request is kept so tests can check its text, style and title; TearDown removes the
        // handler, so nothing writes into this fixture's vector after the test.
        ui::setMsgBoxHandler([this](const ui::MsgBoxRequest &request) { messages.push_back(request); });
    }

    void TearDown() override
    {
        ui::setMsgBoxHandler(nullptr);
        EXPECT_EQ(registry.openKeys(), 0u) << "a key was left open";
    }

    void setToolPath(const std::string &text, std::uint32_t type = kRegSz)
    {
        registry.setValue(kHkeyLocalMachine, kSysInfoPathKey, kSysInfoPathValue, type, text);
    }

    void setToolFolder(const QString &folder)
    {
        // The folder is stored in the local 8-bit encoding with a closing NUL, as a text value
        // carries it.
        registry.setValue(kHkeyLocalMachine, kSysInfoFolderKey, kSysInfoFolderValue, kRegSz,
                          folder.toLocal8Bit().toStdString() + '\0');
    }

    // Where look-up 2 expects the tool for a folder: the folder's text, "\", MSINFO32.EXE.
    static QString toolIn(const QString &folder) { return folder + QStringLiteral("\\MSINFO32.EXE"); }

    // A wrong count ends only this helper, not the calling test.
    void expectUnavailableOnce()
    {
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_EQ(messages[0].prompt, QStringLiteral("System Information Is Unavailable At This Time"));
        EXPECT_EQ(messages[0].style, 0);
        EXPECT_EQ(messages[0].title, QStringLiteral("Kurvo"));
    }

    // Any attempt on the folder key counts, even one that did not open, since openAttempts records
    // them all.
    bool triedFolderLookUp() const
    {
        for (const std::string &key : registry.openAttempts())
            if (key == kSysInfoFolderKey)
                return true;
        return false;
    }

    MemoryRegistry registry;
    StubLauncher launcher;
    std::vector<ui::MsgBoxRequest> messages;
    QTemporaryDir temp;
};

TEST_F(StartSysInfoTest, StartsTheNamedPathUnchangedWithoutLookingFurther)
{
    setToolPath(std::string("C:\\No Such Folder\\msinfo32.exe") + '\0');
    setToolFolder(temp.path());

    StartSysInfo(registry, launcher);

    EXPECT_EQ(launcher.started, std::vector<QString>{QStringLiteral("C:\\No Such Folder\\msinfo32.exe")});
    EXPECT_TRUE(messages.empty());
    EXPECT_FALSE(triedFolderLookUp());
}

TEST_F(StartSysInfoTest, FailuresWithTheNamedPathEndAtOnceInTheMessage)
{
    // Look-up 2 would find a tool here, had it been tried.
    const QString folder = QDir(temp.path()).filePath(QStringLiteral("tools"));
    QDir().mkpath(folder);
    // The tool exists here, so a start of it would show that the folder look-up ran.
    QFile(toolIn(folder)).open(QIODevice::WriteOnly);

    struct {
        const char *what;
        std::string text;
        std::uint32_t type;
        StubLauncher::Mode mode;
        std::vector<QString> started;
    } const cases[] = {
        {"the start fails", "/opt/msinfo", kRegSz, StubLauncher::Fail, {QStringLiteral("/opt/msinfo")}},
        {"a value of size 0", "", kRegSz, StubLauncher::Real, {}},
        // Found, but the text stays empty, and the empty path cannot start.
        {"an expandable text",
         std::string("%SystemRoot%\\system32\\msinfo32.exe") + '\0',
         kRegExpandSz,
         StubLauncher::Real,
         {QString()}},
        {"a number", "\x01\x02\x03\x04", kRegDword, StubLauncher::Real, {QStringLiteral("&h4321")}},
    };
    // The size-0 value makes GetKeyValue throw, so nothing starts. The number 01 02 03 04, read
    // last to first, becomes &h4321, which the real launcher is expected to fail on.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // Registry, messages and launcher are reset for each case, so no value, message or
        // recorded start carries over.
        registry = MemoryRegistry();
        messages.clear();
        launcher = StubLauncher();
        launcher.mode = c.mode;
        setToolPath(c.text, c.type);
        setToolFolder(folder);

        StartSysInfo(registry, launcher);

        EXPECT_EQ(launcher.started, c.started);
        expectUnavailableOnce();
        EXPECT_FALSE(triedFolderLookUp());
        EXPECT_EQ(registry.openKeys(), 0u);
    }
}

TEST_F(StartSysInfoTest, StartsTheToolInTheNamedFolder)
{
    const QString folder = QDir(temp.path()).filePath(QStringLiteral("Shared Tools"));
    QDir().mkpath(folder);
    QFile tool(toolIn(folder));
    ASSERT_TRUE(tool.open(QIODevice::WriteOnly));
    tool.close();
    setToolFolder(folder);

    StartSysInfo(registry, launcher);

    EXPECT_EQ(launcher.started, std::vector<QString>{toolIn(folder)});
    EXPECT_TRUE(messages.empty());
}

TEST_F(StartSysInfoTest, FolderWithoutAnOrdinaryToolFileGivesTheMessage)
{
    const QString base = temp.path();
    QDir(base).mkpath(QStringLiteral("empty"));
    // This makes a directory under the tool's own name, so the path exists but is no file.
    QDir(base).mkpath(toolIn(QStringLiteral("folder")));
    // Off Windows a backslash is no separator, so this file sits in base under a name starting
    // with a dot, which makes it hidden there.
    QFile(toolIn(QDir(base).filePath(QStringLiteral(".hidden")))).open(QIODevice::WriteOnly);

    struct {
        const char *what;
        QString folder;
    } const cases[] = {
        {"no such file", QDir(base).filePath(QStringLiteral("empty"))},
        {"the name is a folder", QDir(base).filePath(QStringLiteral("folder"))},
#ifndef _WIN32
        {"the file is hidden", QDir(base).filePath(QStringLiteral(".hidden"))},
#endif
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        messages.clear();
        setToolFolder(c.folder);
        StartSysInfo(registry, launcher);
        EXPECT_TRUE(launcher.started.empty());
        expectUnavailableOnce();
    }
}

TEST_F(StartSysInfoTest, NoKeyToReadGivesTheMessage)
{
    // With no keys at all, both look-ups fail at openKey.
    StartSysInfo(registry, launcher);
    expectUnavailableOnce();

    messages.clear();
    setToolPath("/usr/bin/tool");
    setToolFolder(temp.path());
    // Both keys hold values but may not be opened.
    registry.denyAccess(kHkeyLocalMachine, kSysInfoPathKey);
    registry.denyAccess(kHkeyLocalMachine, kSysInfoFolderKey);
    StartSysInfo(registry, launcher);
    expectUnavailableOnce();
    EXPECT_TRUE(launcher.started.empty());
}

#ifndef _WIN32
TEST(ProcessLauncherTest, StartsTheProgramItselfWithNoArgumentsAndNoShell)
{
    QTemporaryDir temp;
    const QString marker = QDir(temp.path()).filePath(QStringLiteral("ran"));
    // A name that a shell would split into two commands.
    const QString program = QDir(temp.path()).filePath(QStringLiteral("sys info;touch x"));
    QFile script(program);
    ASSERT_TRUE(script.open(QIODevice::WriteOnly));
    // The script writes its argument count to a temporary file and renames it, so the marker
    // appears only once complete.
    script.write(QStringLiteral("#!/bin/sh\necho $# > '%1.tmp' && mv '%1.tmp' '%1'\n").arg(marker).toLocal8Bit());
    script.close();
    script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

    ProcessLauncher().start(program);

    // The launcher does not wait: poll until the program has written its marker.
    const QDeadlineTimer deadline(30000);
    while (!QFile::exists(marker) && !deadline.hasExpired())
        QThread::msleep(10);
    QFile result(marker);
    ASSERT_TRUE(result.open(QIODevice::ReadOnly));
    // A count of 0 shows the file ran by its own name with no arguments; a shell would have split
    // that name at the semicolon.
    EXPECT_EQ(result.readAll().trimmed(), "0");
}
#endif

TEST(ProcessLauncherTest, ProgramThatCannotStartFails)
{
    QTemporaryDir temp;
    // An empty name, a missing file and a directory each throw Failure.
    EXPECT_THROW(ProcessLauncher().start(QString()), Failure);
    EXPECT_THROW(ProcessLauncher().start(QDir(temp.path()).filePath(QStringLiteral("none"))), Failure);
    EXPECT_THROW(ProcessLauncher().start(temp.path()), Failure);
}

} // namespace
} // namespace kurvo::about
