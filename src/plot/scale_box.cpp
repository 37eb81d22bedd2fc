#include "plot/scale_box.h"

#include "common/decimal_text.h"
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

bool acceptable(const QString &text)
{
    const std::string separator = ui::userDecimalSeparatorUtf8();
    const std::string utf8 = text.toStdString();
    if (!isNumericText(utf8, separator))
        return false;
    try {
        const int value = textToInt16(utf8, separator);
        return value >= kMinScale && value <= kMaxScale;
    } catch (const Failure &) {
        return false; // too large for a 16-bit integer
    }
}

} // namespace

void Check_Scale(PlotState &state, const PlotControls &controls)
{
    QComboBox *box = controls.Combo1;
    if (!acceptable(box->currentText())) {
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
