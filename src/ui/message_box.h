#pragma once

#include "kurvo/identity.h"

#include <QString>
#include <functional>

class QWidget;

namespace kurvo::ui {

// Style values of a message box; they add up (vbCritical + vbSystemModal = 4112).
enum MsgBoxStyle : int {
    vbOKOnly = 0,
    vbCritical = 16,
    vbExclamation = 48,
    vbInformation = 64,
    vbSystemModal = 4096,
};

inline const QString kAppTitle = QString::fromUtf8(identity::kTitle);

// What a message box was asked to show. The prompt keeps its carriage returns as composed.
struct MsgBoxRequest {
    QString prompt;
    int style = vbOKOnly;
    QString title;
    QString detail; // optional detail text, shown behind a "Show Details..." button
};

// Shows a modal message box with an OK button and waits for the user.
// An empty title means the application title.
void MsgBox(const QString &prompt, int style = vbOKOnly, const QString &title = QString(),
            const QString &detail = QString());

// The text as shown on screen: every carriage return becomes a line break.
QString displayText(const QString &prompt);

// Tests answer message boxes here instead of a window: while a handler is set, MsgBox
// hands it the request and returns as soon as the handler returns.
using MsgBoxHandler = std::function<void(const MsgBoxRequest &)>;
void setMsgBoxHandler(MsgBoxHandler handler);

} // namespace kurvo::ui
