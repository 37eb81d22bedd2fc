#pragma once

#include "plot/plot_state.h"

#include <QColor>
#include <QString>

#include <array>
#include <optional>
#include <string_view>
#include <vector>

namespace kurvo::plot {

inline constexpr int kAxisLabelCount = 10;

// The plot area is white whatever the desktop's colour scheme.
inline const QColor kPlotBackColor(0xFF, 0xFF, 0xFF);
inline const QColor kAxisColor(0xFF, 0x00, 0x00);
inline const QColor kTickColor(0x00, 0x00, 0xFF);

enum class FrameForm {
    Ordinary, // captions and tooltips only
    StartUp,  // also places the axis labels
};

// The four arrays of axis labels: x right and left of the origin, y above and below it.
enum class AxisArray { lblMxp, lblMxn, lblMyp, lblMyn };
inline constexpr std::array<AxisArray, 4> kAxisArrays = {AxisArray::lblMxp, AxisArray::lblMxn, AxisArray::lblMyp,
                                                         AxisArray::lblMyn};

// x labels move along the x-axis, y labels along the y-axis.
inline bool isXArray(AxisArray array)
{
    return array == AxisArray::lblMxp || array == AxisArray::lblMxn;
}

// A line of the frame in user co-ordinates.
struct FrameLine {
    float x1 = 0, y1 = 0, x2 = 0, y2 = 0;
};

// Axis label k (1 to 10) of an array: its caption, which is also its tooltip (none when
// that step failed: the label keeps the one it has), and in the start-up form where it
// goes: the user co-ordinate of its left edge (x labels) or of its top edge (y labels). Its
// other edge is that of the array's hidden reference label.
struct AxisLabelFrame {
    std::optional<QString> caption;
    double place = 0;
};

// Everything a frame draws, for the bounds in the plot state.
struct FrameDrawing {
    FrameForm form = FrameForm::Ordinary;
    // The inner area's upper-left corner is (left, top), its lower-right (right, bottom).
    double left = 0, top = 0, right = 0, bottom = 0;
    FrameLine yAxis, xAxis;                // in kAxisColor
    std::vector<FrameLine> xTicks, yTicks; // in kTickColor: right to left, top to bottom
    // Indexed by AxisArray, then by k - 1.
    std::array<std::array<AxisLabelFrame, kAxisLabelCount>, 4> labels;

    const AxisLabelFrame &label(AxisArray array, int k) const
    {
        return labels[static_cast<std::size_t>(array)][static_cast<std::size_t>(k - 1)];
    }
};

// The bounds rule: XMax, XMin, YMax, YMin become s, -s, s, -s for the scale s that the scale
// box accepted last (OldScale), which is always the text it shows.
void applyBoundsRule(PlotState &state);

// The frame for the current bounds: CurrentX becomes 0 and Divisions 10; 21 ticks an axis
// at every scale the scale box allows; captions written with the decimal separator. A
// failing step is skipped and the next one runs.
FrameDrawing Draw_Frame(PlotState &state, FrameForm form, std::string_view decimalSeparator);

} // namespace kurvo::plot
