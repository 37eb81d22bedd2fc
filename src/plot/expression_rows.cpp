#include "plot/expression_rows.h"

#include <array>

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
    return colors.at(static_cast<std::size_t>(row));
}

RowLook rowLook(Qt::CheckState tick)
{
    const bool active = tick == Qt::Checked;
    return {active, active ? QPalette::Base : QPalette::Button};
}

} // namespace kurvo::plot
