// The grid: light lines across the plot at the frame's tick places, under the axes and the
// graphs.
#pragma once

#include "plot/frame.h"
#include "plot/point_writer.h"

#include <QColor>

#include <vector>

namespace kurvo::plot {

// Light grey, seen on the white plot, and no colour that anything else on the plot has:
// every row's points stand out from white by 3:1 or more (pointColor), the grid by less.
// So the grid's pixels are known by their colour alone.
inline const QColor kGridColor(0xD0, 0xD0, 0xD0);

// The grid's places: an upright line at each x tick, a level line at each y tick, each from
// edge to edge of the plot.
struct GridLines {
    std::vector<float> xPlaces, yPlaces;
};
GridLines gridLines(const FrameDrawing &frame);

// Gives the grid's pixels that have the colour `from` the colour `to`; the rest stay. On a
// cleared plot, white to kGridColor draws the grid; afterwards, the same on a drawn plot
// adds it under everything drawn, and kGridColor to white takes it away again, pixel for
// pixel as if the plot had been drawn with or without it. A line is one logical pixel
// wide, on the pixel where the frame draws its tick.
void recolorGrid(const Raster &raster, const GridLines &grid, QRgb from, QRgb to);

} // namespace kurvo::plot
