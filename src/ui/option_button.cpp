/*
 * Paints a radio button with the style's indicator alone, then lays its caption into the contents
 * rectangle with word wrap and draws the focus frame around the wrapped text; a press anywhere
 * inside the widget counts as a click.
 */
#include "ui/option_button.h"

#include <QStyleOptionButton>
#include <QStyleOptionFocusRect>
#include <QStylePainter>

namespace kurvo::ui {

OptionButton::OptionButton(const QString &caption, QWidget *parent) : QRadioButton(caption, parent) {}

void OptionButton::paintEvent(QPaintEvent *)
{
    QStylePainter painter(this);
    QStyleOptionButton option;
    initStyleOption(&option);
    const QRect area = style()->subElementRect(QStyle::SE_RadioButtonContents, &option, this);
    const int flags = Qt::AlignLeft | Qt::AlignVCenter | Qt::TextWordWrap | Qt::TextShowMnemonic;
    const QString caption = option.text;
    const bool focused = option.state.testFlag(QStyle::State_HasFocus);

    // The style draws the button on one line; it is given the indicator only.
    option.text.clear();
    // Focus is cleared so the style draws no frame of its own; the frame is drawn below, around
    // the text as wrapped.
    option.state &= ~QStyle::State_HasFocus;
    painter.drawControl(QStyle::CE_RadioButton, option);
    painter.drawItemText(area, flags, option.palette, isEnabled(), caption, QPalette::WindowText);

    if (focused) {
        QStyleOptionFocusRect focus;
        focus.initFrom(this);
        // The frame is widened by one pixel on each side and cut to the widget, so it never
        // reaches outside it.
        focus.rect = fontMetrics().boundingRect(area, flags, caption).adjusted(-1, 0, 1, 0) & rect();
        painter.drawPrimitive(QStyle::PE_FrameFocusRect, focus);
    }
}

bool OptionButton::hitButton(const QPoint &pos) const
{
    // The whole widget rectangle counts, so a click on a wrapped second line or beside the text
    // presses the button too.
    return rect().contains(pos);
}

} // namespace kurvo::ui
