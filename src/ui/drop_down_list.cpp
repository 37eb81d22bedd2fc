/*
 * Sets up a combo box so that typed text is never completed, inserted or replaced, and gives its
 * line edit the same accessible name.
 */
#include "ui/drop_down_list.h"

#include <QLineEdit>

namespace kurvo::ui {

DropDownList::DropDownList(const QString &accessibleName, QWidget *parent) : QComboBox(parent)
{
    setAccessibleName(accessibleName);
    setEditable(true);
    setInsertPolicy(QComboBox::NoInsert);
    setCompleter(nullptr);
    // Dropping every connection from editingFinished to this box stops it from switching to a
    // matching entry when the text box loses the focus.
    disconnect(lineEdit(), &QLineEdit::editingFinished, this, nullptr);
    lineEdit()->setAccessibleName(accessibleName);
}

} // namespace kurvo::ui
