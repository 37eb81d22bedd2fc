/*
 * Stores a choice through setChoice. On failure it shows a warning that names the file with native
 * separators and gives setChoice's reason.
 */
#include "settings/keep_choice.h"

#include "ui/message_box.h"

#include <QDir>

namespace kurvo::settings {

bool keepChoice(Choice which, bool on)
{
    QString reason;
    if (setChoice(which, on, &reason))
        return true;
    ui::MsgBox(QStringLiteral("The choice could not be kept in %1\r\r%2")
                   .arg(QDir::toNativeSeparators(choicesFilePath()), reason),
               ui::vbExclamation, ui::kAppTitle);
    return false;
}

} // namespace kurvo::settings
