#include "plot/frame.h"

#include "common/number_text.h"
#include "ui/failure_regimes.h"
#include "ui/look.h"
#include "ui/plot_surface.h"

#include <QComboBox>
#include <QLabel>
#include <cmath>

namespace kurvo::plot {

namespace {

const QColor kAxisColor(0xFF, 0x00, 0x00);
const QColor kTickColor(0x00, 0x00, 0xFF);

void setCaption(QLabel *label, const QString &caption)
{
    label->setText(caption);
    label->setToolTip(label->text());
}

// Ticks from `start` down to `end`, `spacing` apart in fixed-point; `line` draws one.
template <typename DrawTick>
void drawTicks(FixedPoint start, FixedPoint end, double spacing, DrawTick line)
{
    FixedPoint p = start;
    FixedPoint step;
    ui::skipOnFailure([&] { step = FixedPoint::fromDouble(spacing); });
    // A step that rounds to nothing would never reach the end.
    if (step <= FixedPoint())
        return;
    while (p >= end) {
        ui::skipOnFailure([&] { line(p.toSingle()); });
        ui::skipOnFailure([&] { p = p - step; });
    }
}

} // namespace

void applyBoundsRule(PlotState &state, const PlotControls &controls)
{
    ui::skipOnFailure([&] {
        const FixedPoint s = FixedPoint::fromText(controls.Combo1->currentText().toStdString(),
                                                  ui::userDecimalSeparatorUtf8());
        state.XMax = s;
        state.XMin = -s;
        state.YMax = s;
        state.YMin = -s;
    });
}

void Draw_Frame(PlotState &state, const PlotControls &controls, FrameForm form)
{
    ui::PlotSurface &pic = *controls.Picture1;
    const std::string separator = ui::userDecimalSeparatorUtf8();

    state.CurrentX = FixedPoint();
    pic.Cls();
    state.Divisions = 10;
    pic.setForeColor(kAxisColor);
    pic.Scale(state.XMin.toDouble(), state.YMax.toDouble(), state.XMax.toDouble(), state.YMin.toDouble());
    ui::skipOnFailure([&] { pic.Line(0, state.YMin.toSingle(), 0, state.YMax.toSingle()); });
    ui::skipOnFailure([&] { pic.Line(state.XMin.toSingle(), 0, state.XMax.toSingle(), 0); });
    pic.setForeColor(kTickColor);

    const double xMax = std::fabs(state.XMax.toDouble());
    const double yMax = std::fabs(state.YMax.toDouble());
    const FixedPoint xStart = state.XMax < FixedPoint() ? -state.XMax : state.XMax;
    const FixedPoint yStart = state.YMax < FixedPoint() ? -state.YMax : state.YMax;
    const float h = static_cast<float>(yMax / 100);
    const float w = static_cast<float>(xMax / 100);
    drawTicks(xStart, state.XMin, xMax / state.Divisions, [&](float p) { pic.Line(p, h, p, -h); });
    drawTicks(yStart, state.YMin, yMax / state.Divisions, [&](float p) { pic.Line(w, p, -w, p); });

    const double tenth = state.XMax.toDouble() / 10;
    // Captions for label k of an array, v being k or -k.
    auto caption = [&](QLabel *label, int v) {
        ui::skipOnFailure([&] {
            setCaption(label,
                       QString::fromStdString(form == FrameForm::StartUp ? int16ToText(static_cast<std::int16_t>(v))
                                                                         : doubleToText(v * tenth, separator)));
        });
    };
    auto placeX = [&](QLabel *label, int v, QLabel *reference) {
        if (form == FrameForm::StartUp) {
            ui::skipOnFailure([&] { pic.setLabelLeft(label, v); });
            ui::skipOnFailure([&] { pic.setLabelTop(label, pic.labelTop(reference)); });
        }
        caption(label, v);
    };
    auto placeY = [&](QLabel *label, int v, QLabel *reference) {
        if (form == FrameForm::StartUp) {
            ui::skipOnFailure([&] { pic.setLabelTop(label, v); });
            ui::skipOnFailure([&] { pic.setLabelLeft(label, pic.labelLeft(reference)); });
        }
        caption(label, v);
    };
    for (int k = 10; k >= 1; --k)
        placeX(controls.lblMxp(k), k, controls.dumXp);
    for (int k = 1; k <= 10; ++k)
        placeX(controls.lblMxn(k), -k, controls.dumXn);
    for (int k = 10; k >= 1; --k)
        placeY(controls.lblMyp(k), k, controls.dumYp);
    for (int k = 1; k <= 10; ++k)
        placeY(controls.lblMyn(k), -k, controls.dumYn);
}

} // namespace kurvo::plot
