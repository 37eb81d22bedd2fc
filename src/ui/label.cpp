/*
 * Small label helpers: one creates a named QLabel at a fixed geometry with its text aligned to the
 * top left, and the other sets a widget's text colour through its palette.
 */
#include "ui/label.h"

#include <QLabel>

namespace kurvo::ui {

QLabel *makeLabel(QWidget *parent, const QString &name, const QString &text, const QRect &geometry)
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(name);
    label->setGeometry(geometry);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    return label;
}

void setTextColor(QWidget *widget, const QColor &color)
{
    QPalette p = widget->palette();
    // Only WindowText changes, the role labels draw their text with; the other roles stay as they
    // were.
    p.setColor(QPalette::WindowText, color);
    widget->setPalette(p);
}

} // namespace kurvo::ui
