/*
 * Gives each row a fixed box colour, works out the colour of its points on the plot from how far
 * that colour stands out from kPlotBackColor by the WCAG contrast ratio, and gives the look of a
 * row's box from its tick state. rowColours puts every row through rowColor and then pointColor,
 * with the desktop's text colour in place of row 0's invalid entry.
 */
#include "plot/expression_rows.h"

#include "plot/frame.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace kurvo::plot {

QColor rowColor(int row)
{
    static const std::array<QColor, kRowCount> colors = {
        QColor(),
        QColor(0x00, 0x00, 0xFF),
        QColor(0x00, 0xC0, 0x00),
        QColor(0xFF, 0x00, 0x00),
        QColor(0xC0, 0x00, 0xC0),
        QColor(0xC0, 0xC0, 0x00),
        QColor(0x80, 0x80, 0xFF),
        QColor(0x00, 0xFF, 0xFF),
    };
    // at() throws std::out_of_range for a row outside 0 to kRowCount - 1, so a bad row never reads
    // past the table.
    return colors.at(static_cast<std::size_t>(row));
}

namespace {

// Relative luminance of an sRGB colour, 0 for black to 1 for white.
double luminance(const QColor &color)
{
    auto linear = [](double c) { return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); };
    const QColor rgb = color.toRgb();
    return 0.2126 * linear(rgb.redF()) + 0.7152 * linear(rgb.greenF()) + 0.0722 * linear(rgb.blueF());
}

constexpr double kMinPointContrast = 3.0;

} // namespace

double contrastRatio(const QColor &a, const QColor &b)
{
    const double la = luminance(a);
    const double lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QColor pointColor(int row, const QColor &textColor)
{
    // Only row 0 is checked, since only its colour comes from the desktop; with white text on a
    // white back the ratio is (1 + 0.05) / (1 + 0.05) = 1, below 3, so its points are black.
    if (row == 0 && contrastRatio(textColor, kPlotBackColor) < kMinPointContrast)
        return Qt::black;
    return textColor;
}

RowColours rowColours(const QColor &desktopText)
{
    RowColours colours;
    for (int row = 0; row < kRowCount; ++row) {
        const QColor text = rowColor(row);
        colours[static_cast<std::size_t>(row)] = pointColor(row, text.isValid() ? text : desktopText);
    }
    return colours;
}

RowLook rowLook(Qt::CheckState tick)
{
    const bool active = tick == Qt::Checked;
    return {active, active ? QPalette::Base : QPalette::Button};
}

} // namespace kurvo::plot
