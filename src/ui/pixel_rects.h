#pragma once

#include <QImage>
#include <QRect>

#include <vector>

namespace kurvo::ui {

// Rectangles of pixels of one colour.
struct ColourRects {
    QRgb rgb = 0;
    std::vector<QRect> rects;
};

// The pixels of `drawn` that differ from `under`, as few rectangles as a simple merge gives:
// runs of one colour along a row, then equal runs in the rows below. A colour's rectangles
// do not overlap; the colours come in the order in which they first appear from the top.
// Both images have the same size; in device pixels.
std::vector<ColourRects> litPixelRects(const QImage &drawn, const QImage &under);

} // namespace kurvo::ui
