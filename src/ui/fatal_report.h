#pragma once

#include <QString>
#include <functional>

namespace kurvo::ui {

// Where users can write to about a failure; shown in the fatal error report and the about box.
inline const QString kMaintainerContact = QStringLiteral("kurvo@example.org");

inline constexpr int kVersionMajor = 1;
inline constexpr int kVersionMinor = 0;
inline constexpr int kVersionRevision = 0;

// "1.0.0"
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
