#include "plot/scale_box.h"

#include "common/failure.h"
#include "common/number_text.h"
#include "ui/look.h"
#include "ui/plot_surface.h"

#include <QComboBox>
#include <QLabel>

namespace kurvo::plot {

namespace {

constexpr int kMinScale = 1;
constexpr int kMaxScale = 100;

std::int16_t wholeNumberValue(const QComboBox *box)
{
    return textToInt16(box->currentText().toStdString(), ui::userDecimalSeparatorUtf8());
}

// A text that is no number, or whose whole-number value does not fit 16 bits or lies
// outside 1 to 100, is rejected.
bool acceptable(const QComboBox *box)
{
    try {
        const int value = wholeNumberValue(box);
        return value >= kMinScale && value <= kMaxScale;
    } catch (const Failure &) {
        return false;
    }
}

} // namespace

void Check_Scale(PlotState &state, const PlotControls &controls)
{
    QComboBox *box = controls.Combo1;
    if (!acceptable(box)) {
        box->setEditText(state.LastScale);
        controls.Picture1->setFocus();
    }
    const std::int16_t value = wholeNumberValue(box);
    box->setEditText(QString::fromStdString(int16ToText(value)));
    state.LastScale = box->currentText();
    if (state.OldScale != value)
        controls.Label3->show();
    state.OldScale = value;
}

void zoomScale(const PlotControls &controls, int step)
{
    QComboBox *box = controls.Combo1;
    box->setEditText(QString::number(wholeNumberValue(box) + step));
}

} // namespace kurvo::plot
