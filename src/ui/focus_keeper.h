#pragma once

#include <QPointer>
#include <QWidget>

namespace kurvo::ui {

// Disabling a container takes the keyboard focus away from the control in it that has it,
// and enabling the container again does not bring it back. This disables a container after
// noting its window's focused control, and on enabling it gives the focus back to that
// control if it can still take it.
class FocusKeeper {
public:
    void disable(QWidget *container);
    void enable(QWidget *container);

private:
    QPointer<QWidget> focus_;
};

} // namespace kurvo::ui
