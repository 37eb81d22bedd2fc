// What the window shows of an area: its text, and the pixels it shades on the plot.
#pragma once

#include "common/pixel_mapping.h"
#include "plot/area.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kurvo::plot {

// "2 ± 3e-14": the signed area and its error as the command line writes them
// (valueWithErrorText); for a row that fails, the x where it fails instead of a number.
std::string areaText(const AreaResult &result, bool twoRows);

// A bound of the area's range as the dialog's boxes take it, with a point; none for text
// that is no finite number.
std::optional<double> readAreaBound(std::string_view text);

// A pixel column of the shaded area, from row `top` to row `bottom` of the plot, both shaded.
struct ShadeColumn {
    int x = 0;
    int top = 0;
    int bottom = 0;
};

// The columns of a `width` x `height` plot mapped by `mapping` between the first expression
// and the x axis, or the second expression, from `from` to `to`: at each column's middle x,
// none where an expression is undefined, clipped to the plot.
std::vector<ShadeColumn> shadeColumns(const std::vector<std::string> &expressions, double from, double to,
                                      const PixelMapping &mapping, int width, int height);

} // namespace kurvo::plot
