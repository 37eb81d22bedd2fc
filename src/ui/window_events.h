#pragma once

#include <functional>

class QWidget;

namespace kurvo::ui {

// Calls `moved` at each move of the pointer over the control, buttons pressed or not: the
// MouseMove notification of a control that has no handler of its own to override.
void onMouseMove(QWidget *control, std::function<void()> moved);

// Places the window at the centre of its screen's free area when it is first shown.
void centreOnFirstShow(QWidget *window);

} // namespace kurvo::ui
