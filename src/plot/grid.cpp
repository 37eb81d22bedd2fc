/*
 * Derives grid places from the frame's ticks and paints the grid by swapping one colour for
 * another in a raster. gridLines takes each x tick's x1 and each y tick's y1 as a place.
 * recolorGrid maps each place to a logical pixel through the raster's mapping and skips places
 * that fall outside. For each remaining place it recolours a strip one logical pixel (deviceScale
 * device pixels) wide across the whole raster. Only pixels that already hold `from` change, so the
 * same call with the colours swapped undoes it.
 */
#include "plot/grid.h"

#include <cmath>

namespace kurvo::plot {

GridLines gridLines(const FrameDrawing &frame)
{
    GridLines grid;
    for (const FrameLine &tick : frame.xTicks)
        grid.xPlaces.push_back(tick.x1);
    for (const FrameLine &tick : frame.yTicks)
        grid.yPlaces.push_back(tick.y1);
    return grid;
}

namespace {

// The logical pixel of a place, or -1 outside [0, size).
int pixelOf(double place, int size)
{
    // Flooring sends a place such as -0.5 to -1, which is then outside, and 2.7 to pixel 2.
    const double p = std::floor(place);
    return p >= 0 && p < size ? static_cast<int>(p) : -1;
}

void recolorRect(const Raster &r, int left, int top, int width, int height, QRgb from, QRgb to)
{
    for (int y = top; y < top + height; ++y) {
        // The row's first pixel in device pixels; the stride is in pixels, and y is widened so the
        // product cannot overflow int.
        QRgb *line = r.pixels + static_cast<qsizetype>(y) * r.stride;
        for (int x = left; x < left + width; ++x)
            if (line[x] == from)
                line[x] = to;
    }
}

} // namespace

void recolorGrid(const Raster &raster, const GridLines &grid, QRgb from, QRgb to)
{
    const int s = raster.deviceScale;
    for (float place : grid.xPlaces)
        if (const int column = pixelOf(raster.mapping.placeX(place), raster.width); column >= 0)
            recolorRect(raster, column * s, 0, s, raster.height * s, from, to);
    for (float place : grid.yPlaces)
        if (const int row = pixelOf(raster.mapping.placeY(place), raster.height); row >= 0)
            recolorRect(raster, 0, row * s, raster.width * s, s, from, to);
}

} // namespace kurvo::plot
