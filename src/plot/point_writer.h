#pragma once

#include "common/fixed_point.h"
#include "common/pixel_mapping.h"

#include <QImage>

namespace kurvo::plot {

// The plot's retained image as a drawing writes points into it.
struct Raster {
    QRgb *pixels = nullptr;    // the top row's first device pixel
    qsizetype stride = 0;      // device pixels from one row to the next
    int deviceScale = 1;       // device pixels to a logical pixel, each way
    int width = 0, height = 0; // in logical pixels
    PixelMapping mapping;      // from user co-ordinates to logical pixels
};

// The raster of an RGB32 image whose device pixel ratio is a whole number. Valid while the
// image keeps its pixels: until it is resized, reassigned or copied and written.
Raster rasterOf(QImage &image, const PixelMapping &mapping);

// Where a point goes in a raster: the device pixel at the top left of its logical pixel,
// or -1 outside the raster. The point's x and y become Singles here, where they meet the
// pixels.
[[gnu::always_inline]] inline qsizetype pixelOffset(const Raster &r, FixedPoint x, double y)
{
    const double px = r.mapping.placeX(x.toSingle());
    const double py = r.mapping.placeY(static_cast<float>(y));
    // Also rejects NaN; inside the raster truncation is the floor.
    if (!(px >= 0.0 && px < r.width && py >= 0.0 && py < r.height))
        return -1;
    return static_cast<qsizetype>(py) * r.deviceScale * r.stride + static_cast<qsizetype>(px) * r.deviceScale;
}

// Sets the logical pixel at a pixelOffset: on a high-density screen a point is still one
// logical pixel.
[[gnu::always_inline]] inline void setPixel(const Raster &r, qsizetype offset, QRgb rgb)
{
    QRgb *pixel = r.pixels + offset;
    if (r.deviceScale == 1) {
        *pixel = rgb;
        return;
    }
    for (int dy = 0; dy < r.deviceScale; ++dy, pixel += r.stride)
        for (int dx = 0; dx < r.deviceScale; ++dx)
            pixel[dx] = rgb;
}

// Writes one-pixel points of one colour straight into a raster: the drawing's point sink
// (see GraphSampler).
struct PointWriter {
    Raster raster;
    QRgb rgb = 0;

    void point(FixedPoint x, double y) const
    {
        const qsizetype offset = pixelOffset(raster, x, y);
        if (offset >= 0)
            setPixel(raster, offset, rgb);
    }

    // Dots stand alone.
    void gap() const {}
};

} // namespace kurvo::plot
