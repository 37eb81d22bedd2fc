/*
 * Builds the fatal error text from the version and identity constants. With a test handler set, it
 * passes the text to the handler and throws ProgramEnded. Otherwise it shows the text in a
 * critical message box and ends the process with std::_Exit. The handler lives in a function-local
 * static, so it exists before its first use.
 */
#include "ui/fatal_report.h"

#include "ui/message_box.h"

#include "kurvo/identity.h"

#include <cstdlib>

namespace kurvo::ui {

namespace {

FatalReportHandler &handlerSlot()
{
    static FatalReportHandler handler;
    return handler;
}

// MsgBox turns each carriage return into a line break (displayText), so this puts a blank line
// between the report's parts.
const QString kTwoReturns = QStringLiteral("\r\r");

} // namespace

QString versionText()
{
    return QStringLiteral("%1.%2.%3")
        .arg(identity::kVersionMajor)
        .arg(identity::kVersionMinor)
        .arg(identity::kVersionRevision);
}

QString composeFatalReport(QChar code, const QString &description)
{
    return QStringLiteral("Fatal Error in %1. Please re-install %1 or alternatively, you may send an e-mail to %2, "
                          "at %3")
               .arg(kAppTitle, QString::fromUtf8(identity::kAuthor), QString::fromUtf8(identity::kMaintainerContact))
        + QStringLiteral(". Please include full details of the error; the error code (below), your product "
                         "version (below) and error message (below), and if possible, how to replicate it. "
                         "(It would be very advisable to write the below details down, before hitting OK, "
                         "as you may not be able to easily replicate the error.)")
        + kTwoReturns + QStringLiteral("Error Code: ") + code + kTwoReturns + QStringLiteral("Product Version: ")
        + versionText() + kTwoReturns + QStringLiteral("Error Message: ") + kTwoReturns + description + kTwoReturns;
}

void FatalErrorReport(QChar code, const QString &description)
{
    const QString message = composeFatalReport(code, description);
    // A set handler takes the message, and the throw stands in for ending the process, so the
    // function still never returns normally.
    if (const FatalReportHandler &handler = handlerSlot()) {
        handler(message);
        throw ProgramEnded{message};
    }
    // The box blocks until the user dismisses it, and only then does the process end.
    MsgBox(message, vbCritical + vbSystemModal, kAppTitle);
    // End at once: no destructor, no further step, nothing written.
    std::_Exit(EXIT_FAILURE);
}

void setFatalReportHandler(FatalReportHandler handler)
{
    handlerSlot() = std::move(handler);
}

} // namespace kurvo::ui
