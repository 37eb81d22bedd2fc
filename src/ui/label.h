#pragma once

#include <QColor>
#include <QRect>
#include <QString>

class QLabel;
class QWidget;

namespace kurvo::ui {

// A label named by its design name, with its text at the upper left of its place.
QLabel *makeLabel(QWidget *parent, const QString &name, const QString &text, const QRect &geometry);

// The colour in which a widget writes its text.
void setTextColor(QWidget *widget, const QColor &color);

} // namespace kurvo::ui
