/*
 * Writes the plot's co-ordinate read-out through the fixed-point number's four-decimal text, and
 * single values the same way unless they are too large for it.
 */
#include "plot/readout.h"

#include "common/fixed_point.h"
#include "common/number_text.h"

#include <cmath>

namespace kurvo::plot {

QString readoutResetText()
{
    return QStringLiteral("Co-ordinates: ----------------------");
}

QString readoutText(float x, float y, std::string_view decimalSeparator)
{
    auto text = [&](float v) { return QString::fromStdString(FixedPoint::fromDouble(v).toText(decimalSeparator)); };
    return QStringLiteral("Co-ordinates: (%1, %2)").arg(text(x), text(y));
}

void appendReadoutNumber(std::string &out, double value, std::string_view decimalSeparator)
{
    // Below 2^63 / 10,000, what the fixed-point number holds.
    constexpr double kFixedPointLimit = 9.2e14;
    if (std::abs(value) < kFixedPointLimit) {
        out += FixedPoint::fromDouble(value).toText(decimalSeparator);
        return;
    }
    // The '.' is searched for from `start`, so a '.' already in `out` stays; a text such as
    // "1.5e+20" with "," becomes "1,5e+20".
    const std::size_t start = out.size();
    appendRoundTripText(out, value);
    if (const std::size_t point = out.find('.', start); point != std::string::npos)
        out.replace(point, 1, decimalSeparator);
}

} // namespace kurvo::plot
