/*
 * Turns an integration result into the text the window shows and reads the dialog's bound text
 * into a double. It also computes the pixel columns to shade between the first expression and
 * either the x axis or the second expression.
 */
#include "plot/area_shade.h"

#include "common/decimal_text.h"
#include "common/number_text.h"
#include "plot/expression_values.h"
#include "plot/point_text.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace kurvo::plot {

namespace {

// Nearest pixel of a place, kept far inside int's range.
double pixelOf(double place)
{
    // Floor picks the pixel that contains the place; the clamp keeps the later int casts in range.
    return std::clamp(std::floor(place), -1e6, 1e6);
}

} // namespace

std::string areaText(const AreaResult &result, bool twoRows)
{
    if (result.failingX) {
        std::string x;
        appendRoundTripText(x, *result.failingX);
        return std::string(twoRows ? "No area: a row fails or gives no number at x = "
                                   : "No area: the row fails or gives no number at x = ")
            + x;
    }
    const ValueWithErrorText written = valueWithErrorText(result.area, result.error);
    return written.value + " \u00b1 " + written.error;
}

std::optional<double> readAreaBound(std::string_view text)
{
    const std::optional<DecimalText> number = readDecimalText(text, ".");
    if (!number)
        return std::nullopt;
    if (number->digits.empty())
        return 0.0;
    // Beyond this the exponent makes no double anyway; kept short for the text below.
    if (number->exponent > 10000 || number->exponent < -10000)
        return number->exponent < 0 ? std::optional<double>(0.0) : std::nullopt;
    // The digits and exponent go back into text for strtod: negative, "15" and -1 give "-15e-1",
    // which reads as -1.5.
    const std::string exact = (number->negative ? "-" : "") + number->digits + "e" + std::to_string(number->exponent);
    const double value = std::strtod(exact.c_str(), nullptr);
    if (!std::isfinite(value))
        return std::nullopt;
    return value;
}

std::vector<ShadeColumn> shadeColumns(const std::vector<std::string> &expressions, double from, double to,
                                      const PixelMapping &mapping, int width, int height)
{
    std::vector<ShadeColumn> columns;
    // This test is also true for equal bounds or a NaN bound, which give no columns.
    if (expressions.empty() || !(from < to || to < from))
        return columns;
    const double low = std::min(from, to);
    const double high = std::max(from, to);
    ExpressionValues values(expressions);
    const double first = std::max(0.0, pixelOf(mapping.placeX(low)));
    const double last = std::min(width - 1.0, pixelOf(mapping.placeX(high)));
    // px walks whole pixels from the pixel of the lower bound to that of the upper, clipped to the
    // plot's width.
    for (double px = first; px <= last; ++px) {
        // The column's middle, kept within the range.
        const double x = std::clamp(mapping.originX + px / mapping.factorX, low, high);
        const std::optional<double> y = values.finiteNumberAt(0, x);
        // With one expression the base is 0, the x axis.
        std::optional<double> base = 0.0;
        if (expressions.size() > 1)
            base = values.finiteNumberAt(1, x);
        if (!y || !base)
            continue;
        const double a = pixelOf(mapping.placeY(*y));
        const double b = pixelOf(mapping.placeY(*base));
        const double top = std::max(0.0, std::min(a, b));
        const double bottom = std::min(height - 1.0, std::max(a, b));
        // A span lying wholly above or below the plot clips to top > bottom and is skipped.
        if (top <= bottom)
            columns.push_back({static_cast<int>(px), static_cast<int>(top), static_cast<int>(bottom)});
    }
    return columns;
}

} // namespace kurvo::plot
