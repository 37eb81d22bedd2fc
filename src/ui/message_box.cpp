/*
 * Shows message boxes chosen by style number. When a test handler is set, it receives the request
 * instead. Otherwise an application-modal QMessageBox with one OK button runs, with its icon taken
 * from the style's icon bits.
 */
#include "ui/message_box.h"

#include <QMessageBox>

namespace kurvo::ui {

namespace {

MsgBoxHandler &handlerSlot()
{
    static MsgBoxHandler handler;
    return handler;
}

QMessageBox::Icon iconFor(int style)
{
    // The 0x70 mask keeps only the icon bits, so 4112 (16 + 4096) still gives Critical.
    switch (style & 0x70) {
    case vbCritical: return QMessageBox::Critical;
    case 32: return QMessageBox::Question;
    case vbExclamation: return QMessageBox::Warning;
    case vbInformation: return QMessageBox::Information;
    default: return QMessageBox::NoIcon;
    }
}

} // namespace

QString displayText(const QString &prompt)
{
    QString text = prompt;
    // Pairs are replaced first, so "\r\n" becomes one line break and not two.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QChar('\r'), QChar('\n'));
    return text;
}

void MsgBox(const QString &prompt, int style, const QString &title, const QString &detail)
{
    // The handler receives the title already defaulted, but the prompt with its carriage returns
    // unconverted.
    const MsgBoxRequest request{prompt, style, title.isEmpty() ? kAppTitle : title, detail};
    if (const MsgBoxHandler &handler = handlerSlot()) {
        handler(request);
        return;
    }
    QMessageBox box(iconFor(style), request.title, displayText(prompt), QMessageBox::Ok);
    // Every box waits for the user before the program goes on; system-modal has no
    // stronger form on this desktop than application-modal.
    box.setWindowModality(Qt::ApplicationModal);
    if (!detail.isEmpty())
        box.setDetailedText(displayText(detail));
    box.exec();
}

void setMsgBoxHandler(MsgBoxHandler handler)
{
    handlerSlot() = std::move(handler);
}

} // namespace kurvo::ui
