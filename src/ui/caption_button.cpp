/*
 * Three small widgets: a push button whose caption wraps over lines, a tool button with its
 * picture above its caption, and a picture that emits clicked on a left click.
 */
#include "ui/caption_button.h"

#include <QMouseEvent>
#include <QPainter>
#include <QStyleOptionButton>
#include <QStylePainter>

namespace kurvo::ui {

CaptionButton::CaptionButton(const QString &caption, QWidget *parent) : QPushButton(caption, parent)
{
    // The button does not become the dialog's default button when it takes focus.
    setAutoDefault(false);
}

void CaptionButton::paintEvent(QPaintEvent *)
{
    QStylePainter painter(this);
    QStyleOptionButton option;
    initStyleOption(&option);
    const QString caption = option.text;
    // The style draws the frame with no text, so the caption is drawn once, wrapped, by
    // drawItemText below.
    option.text.clear();
    painter.drawControl(QStyle::CE_PushButton, option);
    QRect area = style()->subElementRect(QStyle::SE_PushButtonContents, &option, this);
    // A pressed button shifts its caption by the style's own offsets, as the style's unwrapped
    // text would move.
    if (isDown())
        area.translate(style()->pixelMetric(QStyle::PM_ButtonShiftHorizontal, &option, this),
                       style()->pixelMetric(QStyle::PM_ButtonShiftVertical, &option, this));
    painter.drawItemText(area, Qt::AlignCenter | Qt::TextWordWrap | Qt::TextShowMnemonic, option.palette, isEnabled(),
                         caption, QPalette::ButtonText);
}

PictureButton::PictureButton(const QString &caption, const QPixmap &picture, QWidget *parent) : QToolButton(parent)
{
    setText(caption);
    setIcon(QIcon(picture));
    // The logical size keeps a high-DPI picture at its intended size on screen.
    setIconSize(picture.deviceIndependentSize().toSize());
    setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
}

ClickablePicture::ClickablePicture(const QPixmap &picture, QWidget *parent) : QWidget(parent), picture_(picture) {}

void ClickablePicture::paintEvent(QPaintEvent *)
{
    QPainter(this).drawPixmap(0, 0, picture_);
}

void ClickablePicture::mousePressEvent(QMouseEvent *event)
{
    pressed_ = event->button() == Qt::LeftButton;
}

void ClickablePicture::mouseReleaseEvent(QMouseEvent *event)
{
    // A click needs a left press and a left release inside the widget; dragging out before
    // releasing cancels it.
    const bool click = pressed_ && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint());
    pressed_ = false;
    if (click)
        emit clicked();
}

} // namespace kurvo::ui
