#pragma once

#include <QString>

#include <functional>

class QAbstractItemModel;
class QDialog;
class QHBoxLayout;
class QPushButton;
class QTableView;
class QWidget;

// What the list dialogs (points of interest, table of values) have alike: their table and
// the row of buttons under it.

// A table over `model`, its lines of one height so that the view never measures the lines
// it does not show, its columns `columnWidth` wide, each cell on one line.
QTableView *makeListTable(QWidget *parent, const QString &name, QAbstractItemModel *model, int columnWidth);

// Copy and Save As... at the left, Close at the right; Close accepts the dialog.
struct ListButtons {
    QPushButton *copy;
    QPushButton *saveAs;
    QHBoxLayout *row;
};
ListButtons makeListButtons(QDialog *dialog, const std::function<void()> &copy, const std::function<void()> &saveAs);
