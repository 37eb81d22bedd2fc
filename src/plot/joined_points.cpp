/*
 * Draws the lines that join a row's consecutive dots, and decides with a bisection test whether a
 * steep segment hides a jump. JumpCheck must be given its row by setRow before continuous can
 * return true. JoinedPointWriter::startAt records a row's first device pixel. join then draws a
 * Bresenham line from the recorded pixel to the new one, and moves the recorded end to the new
 * pixel whether or not it drew.
 */
#include "plot/joined_points.h"

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

namespace kurvo::plot {

void JumpCheck::setRow(std::string_view text)
{
    row_.emplace(std::vector<std::string>{std::string(text)});
    // The row is checked once for drawing from Rnd; index 0 is the only expression in the vector
    // just built.
    random_ = row_->drawsRandom(0);
}

bool JumpCheck::continuous(double x0, double y0, double x1, double y1)
{
    // Before setRow, and for a random row, every checked segment counts as a jump.
    if (random_ || !row_)
        return false;
    // The limit is fixed from the whole segment. For y0 = 0 and y1 = 10 it is 9; on a straight
    // line the first halving leaves a change of 5, which is below 9, so the segment is continuous.
    const double limit = kJumpShrink * std::fabs(y1 - y0);
    for (int i = 0; i < kJumpBisections; ++i) {
        const double xm = x0 + (x1 - x0) / 2;
        const std::optional<double> ym = row_->finiteNumberAt(0, xm);
        if (!ym)
            return false;
        // This keeps the half with the larger change; on a tie the left half is kept.
        if (std::fabs(*ym - y0) >= std::fabs(y1 - *ym)) {
            x1 = xm;
            y1 = *ym;
        } else {
            x0 = xm;
            y0 = *ym;
        }
        if (std::fabs(y1 - y0) < limit)
            return true;
    }
    return false;
}

namespace {

// The device pixel of a place inside the raster: inside the point's dot.
int devicePixel(double place, int deviceScale)
{
    // Truncation equals floor here, because the places passed are not negative inside the raster.
    return static_cast<int>(place * deviceScale);
}

} // namespace

void JoinedPointWriter::startAt(double px, double py) const
{
    const int s = dots.raster.deviceScale;
    last->deviceX = devicePixel(px, s);
    last->deviceY = devicePixel(py, s);
}

void JoinedPointWriter::join(double x, double y, double px, double py) const
{
    const Raster &r = dots.raster;
    JoinedPointsState &l = *last;
    const int deviceX = devicePixel(px, r.deviceScale);
    const int deviceY = devicePixel(py, r.deviceScale);
    // A rise of 0 or 1 device pixels is drawn without evaluating any midpoint.
    if (std::abs(deviceY - l.deviceY) <= kUncheckedRise || jumps->continuous(l.x, l.y, x, y))
        drawDeviceLine(r, dots.rgb, l.deviceX, l.deviceY, deviceX, deviceY);
    // The end moves even when a jump stopped the line, so the next join starts at this point.
    l.deviceX = deviceX;
    l.deviceY = deviceY;
}

void drawDeviceLine(const Raster &raster, QRgb rgb, int x0, int y0, int x1, int y1)
{
    // Bresenham's line: every pixel touches the one before it, sides or corners.
    const int dx = std::abs(x1 - x0);
    const int dy = -std::abs(y1 - y0);
    const int sx = x0 < x1 ? 1 : -1;
    const int sy = y0 < y1 ? 1 : -1;
    int error = dx + dy;
    for (;;) {
        raster.pixels[static_cast<qsizetype>(y0) * raster.stride + x0] = rgb;
        if (x0 == x1 && y0 == y1)
            return;
        const int twice = 2 * error;
        // Both branches can run in one pass, which makes a diagonal step; so each pixel touches
        // the one before it.
        if (twice >= dy) {
            error += dy;
            x0 += sx;
        }
        if (twice <= dx) {
            error += dx;
            y0 += sy;
        }
    }
}

} // namespace kurvo::plot
