#pragma once

#include <QColor>
#include <QPalette>

namespace kurvo::plot {

inline constexpr int kRowCount = 8;

// The text colour of row i's expression box, which is also the colour of its graph; an
// invalid colour (row 0) stands for the desktop's window-text colour.
QColor rowColor(int row);

// How a row's expression box looks for its tick state.
struct RowLook {
    bool enabled = false;
    QPalette::ColorRole background = QPalette::Button;
};

// A ticked row is active: its box enabled on the window background. Any other tick state
// makes it inactive: disabled on the button face. Text and text colour stay.
RowLook rowLook(Qt::CheckState tick);

} // namespace kurvo::plot
