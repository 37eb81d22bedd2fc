#pragma once

class QCheckBox;

namespace kurvo::ui {
class ExpressionBox;
}

namespace kurvo::plot {

// A ticked row is active: its box enabled on the window background. Any other tick state
// makes it inactive: disabled on the button face. Text and text colour stay.
void applyRowState(const QCheckBox *tick, kurvo::ui::ExpressionBox *box);

} // namespace kurvo::plot
