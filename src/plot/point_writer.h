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

// Writes one-pixel points of one colour straight into a raster: the drawing's point sink
// (see GraphSampler). The point's x and y become Singles here, where they meet the pixels.
struct PointWriter {
    Raster raster;
    QRgb rgb = 0;

    void point(FixedPoint x, double y) const
    {
        const Raster &r = raster;
        const double px = r.mapping.placeX(x.toSingle());
        const double py = r.mapping.placeY(static_cast<float>(y));
        // Also rejects NaN; inside the raster truncation is the floor.
        if (!(px >= 0.0 && px < r.width && py >= 0.0 && py < r.height))
            return;
        QRgb *pixel = r.pixels + static_cast<qsizetype>(py) * r.deviceScale * r.stride
            + static_cast<qsizetype>(px) * r.deviceScale;
        if (r.deviceScale == 1) {
            *pixel = rgb;
            return;
        }
        // On a high-density screen a point is still one logical pixel.
        for (int dy = 0; dy < r.deviceScale; ++dy, pixel += r.stride)
            for (int dx = 0; dx < r.deviceScale; ++dx)
                pixel[dx] = rgb;
    }

    // Dots stand alone.
    void gap() const {}
};

} // namespace kurvo::plot
