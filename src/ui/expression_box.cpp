#include "ui/expression_box.h"

#include <QApplication>
#include <QEvent>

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
    return color.isValid() ? color : QApplication::palette("QLineEdit").color(QPalette::Active, QPalette::Text);
}

void ExpressionBox::setBackColorRole(QPalette::ColorRole role)
{
    backRole_ = role;
    applyColors();
}

void ExpressionBox::changeEvent(QEvent *event)
{
    QLineEdit::changeEvent(event);
    if (event->type() == QEvent::ApplicationPaletteChange || event->type() == QEvent::StyleChange)
        applyColors();
}

void ExpressionBox::applyColors()
{
    if (applying_)
        return;
    applying_ = true;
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
