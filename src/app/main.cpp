#include "app/command_line.h"
#include "app/form1.h"
#include "app/plot_export.h"
#include "app/points_output.h"
#include "app/table_output.h"
#include "app/window_start.h"
#include "kurvo/identity.h"

#include "ui/fatal_report.h"
#include "ui/look.h"
#include "ui/message_box.h"

#include <QApplication>
#include <QtGlobal>

// <cstdio> rather than <iostream>: the C++ streams would be set up at every start,
// the window's too.
#include <cstdio>
#include <cstdlib>

namespace {

// Before the window opens Qt looks for a Wayland display in the session's runtime folder;
// a start without a session (under xvfb-run or ssh) has no XDG_RUNTIME_DIR, and Qt would
// warn of it at each start though nothing is wrong. Its other messages all pass.
QtMessageHandler qtHandler = nullptr;
void passAllButTheRuntimeFolderNote(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (type == QtWarningMsg && message.startsWith(QLatin1String("QStandardPaths: XDG_RUNTIME_DIR not set")))
        return;
    qtHandler(type, context, message);
}

int runWindow(int argc, char *argv[], const WindowOptions &options)
{
    if (qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR"))
        qtHandler = qInstallMessageHandler(passAllButTheRuntimeFolderNote);
    QApplication app(argc, argv);
    QApplication::setApplicationName(kurvo::ui::kAppTitle);
    QApplication::setApplicationVersion(kurvo::ui::versionText());
    // Drawn once here: every window of the program takes it, the main window too.
    QApplication::setWindowIcon(kurvo::ui::windowIcon());
    // Lets the desktop match the window with its menu entry.
    QGuiApplication::setDesktopFileName(QString::fromLatin1(kurvo::identity::kAppId));

    Form1 form;
    showMainWindow(form, options);
    return QApplication::exec();
}

} // namespace

int main(int argc, char *argv[])
{
    // --help, --version, --table, --points and --area need no application at all, so no
    // display either.
    const CommandLine command = parseCommandLine(std::vector<std::string>(argv + 1, argv + argc),
                                                 kurvo::ui::userDecimalSeparatorUtf8());
    switch (command.mode) {
    case CommandLine::Mode::Help: std::fputs(helpText().c_str(), stdout); return 0;
    case CommandLine::Mode::Version: std::puts(versionLine().c_str()); return 0;
    case CommandLine::Mode::UsageError: std::fputs(usageErrorText(command.error).c_str(), stderr); return kExitUsage;
    case CommandLine::Mode::Export: return runExport(argv[0], command.exportOptions);
    case CommandLine::Mode::Table: return runTable(command.tableOptions, stdout, stderr);
    case CommandLine::Mode::Points: return runPoints(command.pointsOptions, stdout, stderr);
    case CommandLine::Mode::Area: return runArea(command.areaOptions, stdout, stderr);
    case CommandLine::Mode::Window: break;
    }
    if (displayMissing(command.windowOptions, [](const char *name) { return std::getenv(name); })) {
        std::fputs(noDisplayText().c_str(), stderr);
        return kExitNoDisplay;
    }
    return runWindow(argc, argv, command.windowOptions);
}
