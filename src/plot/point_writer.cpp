/*
 * Builds a Raster over an image's own pixel buffer: device pixels to write, logical width and
 * height to clip against.
 */
#include "plot/point_writer.h"

#include <QtMath>

namespace kurvo::plot {

Raster rasterOf(QImage &image, const PixelMapping &mapping)
{
    Raster raster;
    raster.deviceScale = qRound(image.devicePixelRatio());
    raster.pixels = reinterpret_cast<QRgb *>(image.bits());
    raster.stride = image.bytesPerLine() / static_cast<qsizetype>(sizeof(QRgb));
    // Logical size is the device size over the scale: 400 device pixels wide at scale 2 is 200
    // logical pixels.
    raster.width = image.width() / raster.deviceScale;
    raster.height = image.height() / raster.deviceScale;
    raster.mapping = mapping;
    return raster;
}

} // namespace kurvo::plot
