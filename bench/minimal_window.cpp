// The start-up benchmark's yardstick: the least a Qt Widgets program can show, one label
// in a window, with the same first-paint hook as Kurvo.
#include "ui/first_paint_exit.h"

#include <QApplication>
#include <QLabel>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QLabel label(QStringLiteral("Hello"));
    kurvo::ui::exitAfterFirstPaintIfAsked(label);
    label.show();
    return QApplication::exec();
}
