#pragma once

#include <QString>
#include <functional>

namespace kurvo::ui {

// The program's version, "major.minor.revision", as the fatal error report and the about
// box show it.
QString versionText();

// The whole message of the fatal error report for a procedure's code letter and the
// description of the failure that was caught.
QString composeFatalReport(QChar code, const QString &description);

// Shows the fatal error report (style 4112, titled "Kurvo") and ends the program at once,
// without running any further step and without writing anything.
[[noreturn]] void FatalErrorReport(QChar code, const QString &description);

// Thrown instead of ending the process while a test has installed a report handler.
// Deliberately not a std::exception, so that no guard or skipped step swallows it.
struct ProgramEnded {
    QString message;
};

// Tests observe the report here: the handler gets the composed message, then
// ProgramEnded is thrown in place of ending the process.
using FatalReportHandler = std::function<void(const QString &message)>;
void setFatalReportHandler(FatalReportHandler handler);

} // namespace kurvo::ui
