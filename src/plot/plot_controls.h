#pragma once

#include <QPointer>
#include <array>

class QComboBox;
class QLabel;
class QCheckBox;
class QWidget;
class ScriptControl;

namespace kurvo::ui {
class ExpressionBox;
class PlotSurface;
} // namespace kurvo::ui

namespace kurvo::plot {

inline constexpr int kRowCount = 8;
inline constexpr int kAxisLabelCount = 10;

// An array of axis labels, indexed 1 to 10 like the ticks they stand beside.
struct AxisLabels {
    std::array<QLabel *, kAxisLabelCount> items{};
    QLabel *operator()(int k) const { return items[static_cast<std::size_t>(k - 1)]; }
};

// The main window's controls that the plot code reads and writes.
struct PlotControls {
    QWidget *Form1 = nullptr;
    kurvo::ui::PlotSurface *Picture1 = nullptr;
    QWidget *Frame1 = nullptr;
    QLabel *Label1 = nullptr; // status line
    QLabel *Label2 = nullptr; // co-ordinates read-out
    QLabel *Label3 = nullptr; // scale hint
    QLabel *Label7 = nullptr; // busy label
    QComboBox *Combo1 = nullptr;
    std::array<kurvo::ui::ExpressionBox *, kRowCount> Text1{};
    std::array<QCheckBox *, kRowCount> Check1{};
    AxisLabels lblMxp, lblMxn, lblMyp, lblMyn;
    QLabel *dumXp = nullptr, *dumXn = nullptr, *dumYp = nullptr, *dumYn = nullptr;
    ScriptControl *ScriptControl1 = nullptr;
    // Set once the user has closed the main window; a drawing then stops.
    const bool *windowClosed = nullptr;
};

} // namespace kurvo::plot
