#pragma once

#include "common/row_set.h"

#include <QColor>
#include <QPalette>

#include <array>

namespace kurvo::plot {

// The text colour of row i's expression box, which is also the colour of its graph; an
// invalid colour (row 0) stands for the desktop's window-text colour.
QColor rowColor(int row);

// The WCAG 2 contrast ratio of two colours: from 1 (alike) to 21 (black and white).
double contrastRatio(const QColor &a, const QColor &b);

// The colour of a row's points on the always-white plot, given its box's text colour. Row 0
// writes in the desktop's text colour, which a dark scheme makes light: when it stands out
// from white by less than 3:1, its points are black. The other rows' fixed colours stay.
QColor pointColor(int row, const QColor &textColor);

// The colour of each row's points, given the desktop's text colour, in which row 0's box
// writes: the one colour rule of the drawing, the legend, the values panel and the table.
using RowColours = std::array<QColor, kRowCount>;
RowColours rowColours(const QColor &desktopText);

// How a row's expression box looks for its tick state.
struct RowLook {
    bool enabled = false;
    QPalette::ColorRole background = QPalette::Button;
};

// A ticked row is active: its box enabled on the window background. Any other tick state
// makes it inactive: disabled on the button face. Text and text colour stay.
RowLook rowLook(Qt::CheckState tick);

} // namespace kurvo::plot
