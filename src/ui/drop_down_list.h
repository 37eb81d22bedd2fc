#pragma once

#include <QComboBox>

namespace kurvo::ui {

// An editable drop-down list that takes exactly what is typed: no completion, nothing added
// to the list, and no picking of a matching entry when it loses the focus, so that only
// picking from the list is a click. Its text box carries its accessible name too.
class DropDownList : public QComboBox {
    Q_OBJECT
public:
    DropDownList(const QString &accessibleName, QWidget *parent = nullptr);
};

} // namespace kurvo::ui
