/*
 * Keeps a line edit's palette in step with a stored text colour and background role. Each setter
 * stores its value and calls applyColors(), which rebuilds the palette from the application
 * palette. changeEvent runs applyColors() again when the desktop palette or the style changes. The
 * failure mark is a trailing action that is made the first time it is needed and is afterwards
 * only shown or hidden.
 */
#include "ui/expression_box.h"

#include <QAction>
#include <QApplication>
#include <QEvent>
#include <QPainter>
#include <QPixmap>

#include <limits>

namespace kurvo::ui {

ExpressionBox::ExpressionBox(QWidget *parent) : QLineEdit(parent)
{
    // Expressions have no length limit of the program's own.
    setMaxLength(std::numeric_limits<int>::max());
    applyColors();
}

void ExpressionBox::setForeColor(const QColor &color)
{
    foreColor_ = color;
    applyColors();
}

QColor ExpressionBox::foreColor() const
{
    return foreColorFor(foreColor_);
}

QColor ExpressionBox::foreColorFor(const QColor &color)
{
    // An invalid colour falls back to the active Text colour of the palette Qt keeps for line
    // edits, so callers get the colour an unset box would draw in.
    return color.isValid() ? color : QApplication::palette("QLineEdit").color(QPalette::Active, QPalette::Text);
}

void ExpressionBox::setBackColorRole(QPalette::ColorRole role)
{
    backRole_ = role;
    applyColors();
}

namespace {

// A red disc with a white bar: the box's text fails.
QIcon failureIcon()
{
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0xC0, 0x00, 0x00));
    painter.drawEllipse(QRectF(1, 1, 14, 14));
    painter.setBrush(Qt::white);
    painter.drawRect(QRectF(7, 3.5, 2, 6));
    painter.drawRect(QRectF(7, 11, 2, 2));
    return QIcon(pixmap);
}

} // namespace

void ExpressionBox::setFailureMark(const QString &why)
{
    // Clearing a mark that was never made does nothing, so no action is created only to be hidden.
    if (why.isEmpty() && !failureMark_)
        return;
    if (!failureMark_) {
        failureMark_ = addAction(failureIcon(), QLineEdit::TrailingPosition);
        failureMark_->setObjectName(QStringLiteral("failureMark"));
    }
    // The action is hidden, not removed, and kept for reuse. An empty `why` also clears both
    // tooltips and the accessible description.
    failureMark_->setVisible(!why.isEmpty());
    failureMark_->setToolTip(why);
    setToolTip(why);
    setAccessibleDescription(why);
}

bool ExpressionBox::showsFailureMark() const
{
    return failureMark_ && failureMark_->isVisible();
}

void ExpressionBox::changeEvent(QEvent *event)
{
    QLineEdit::changeEvent(event);
    if (event->type() == QEvent::ApplicationPaletteChange || event->type() == QEvent::StyleChange)
        applyColors();
}

void ExpressionBox::applyColors()
{
    // Stops a call made while the palette is being set from starting a second rebuild.
    if (applying_)
        return;
    applying_ = true;
    // QApplication::palette(this) gives the desktop palette for this widget class, not the
    // widget's own, so colours set earlier do not feed back into the result.
    const QPalette desktop = QApplication::palette(this);
    QPalette p = palette();
    for (auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        p.setBrush(group, QPalette::Base, desktop.brush(group, backRole_));
    // A disabled box draws its text the toolkit's way; the stored colour stays the graph's.
    for (auto group : {QPalette::Active, QPalette::Inactive})
        p.setColor(group, QPalette::Text, foreColor_.isValid() ? foreColor_ : desktop.color(group, QPalette::Text));
    setPalette(p);
    applying_ = false;
}

} // namespace kurvo::ui
