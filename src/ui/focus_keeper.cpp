/*
 * Holds the window's focused widget in a QPointer between disable() and enable(), so a widget
 * deleted in between reads as null and is skipped.
 */
#include "ui/focus_keeper.h"

namespace kurvo::ui {

void FocusKeeper::disable(QWidget *container)
{
    focus_ = container->window()->focusWidget();
    container->setEnabled(false);
}

void FocusKeeper::enable(QWidget *container)
{
    container->setEnabled(true);
    // The pointer is cleared before use, so a second enable() without a disable() restores
    // nothing.
    QWidget *focus = focus_;
    focus_ = nullptr;
    if (focus && focus->isEnabled() && focus->isVisible() && focus->focusPolicy() != Qt::NoFocus)
        focus->setFocus(Qt::OtherFocusReason);
}

} // namespace kurvo::ui
