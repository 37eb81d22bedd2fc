// Joined points: a row's samples stay the dots the drawing sets, and consecutive dots are
// joined by a line, except where the line would show something the curve does not do:
// across a sample that gave no point (the sampler's gap), or across a jump.
#pragma once

#include "plot/expression_values.h"
#include "plot/point_writer.h"

#include <optional>
#include <string_view>

namespace kurvo::plot {

// Whether a row's curve runs without a jump between two of its samples: the midpoint is
// worked out and the half with the larger change kept, up to kJumpBisections times; the
// curve is taken as continuous once that change is below kJumpShrink of the whole segment's.
// A jump keeps its whole change however far it is halved. The midpoints come from
// ExpressionValues, so the drawing's evaluator stays untouched; a midpoint that fails or is
// no number makes it a jump, and no error is reported.
class JumpCheck {
public:
    static constexpr int kJumpBisections = 8;
    static constexpr double kJumpShrink = 0.9;

    // The row whose segments are checked from now on, compiled once.
    void setRow(std::string_view text);

    // The segment from (x0, y0) to (x1, y1), both samples of the row. A row that draws
    // from Rnd has no curve to bisect: every segment that needs a check counts as a jump.
    bool continuous(double x0, double y0, double x1, double y1);

private:
    std::optional<ExpressionValues> row_;
    bool random_ = false;
};

// A segment whose ends lie more than this many device pixels apart up or down, so that its
// line lights a pixel between their rows, is checked for a jump before it is drawn; the
// others are drawn as they are.
inline constexpr int kUncheckedRise = 1;

// The last point of a row, while the next one may join it.
struct JoinedPointsState {
    bool open = false; // there is a last point, and no gap since
    int pixelX = 0;    // its logical pixel
    int pixelY = 0;
    int deviceX = 0; // its device pixel, where a line starts
    int deviceY = 0;
    double x = 0, y = 0; // its co-ordinates, for the jump check
};

// The drawing's point sink for joined points (see GraphSampler): sets each point's dot as
// PointWriter does, and draws a line one device pixel wide, without anti-aliasing, from
// the row's last point to it when they are on different pixels and no gap or jump lies
// between them. Both ends are inside the raster, so the line is too.
struct JoinedPointWriter {
    PointWriter dots;
    JoinedPointsState *last;
    JumpCheck *jumps;

    void point(FixedPoint x, double y) const
    {
        const Raster &r = dots.raster;
        const double px = r.mapping.placeX(x.toSingle());
        const double py = r.mapping.placeY(static_cast<float>(y));
        if (!(px >= 0.0 && px < r.width && py >= 0.0 && py < r.height)) {
            last->open = false;
            return;
        }
        dots.point(x, y);
        JoinedPointsState &l = *last;
        const int pixelX = static_cast<int>(px);
        const int pixelY = static_cast<int>(py);
        if (l.open && (pixelX != l.pixelX || pixelY != l.pixelY)) [[unlikely]]
            join(x.toDouble(), y, px, py);
        else if (!l.open)
            startAt(px, py);
        l.open = true;
        l.pixelX = pixelX;
        l.pixelY = pixelY;
        l.x = x.toDouble();
        l.y = y;
    }

    void gap() const { last->open = false; }

private:
    // The line from the last point to this one, unless a jump lies between them; this point
    // becomes the last.
    void join(double x, double y, double px, double py) const;
    void startAt(double px, double py) const;
};

// Draws a line of device pixels from (x0, y0) to (x1, y1), both ends included and inside
// the raster.
void drawDeviceLine(const Raster &raster, QRgb rgb, int x0, int y0, int x1, int y1);

} // namespace kurvo::plot
