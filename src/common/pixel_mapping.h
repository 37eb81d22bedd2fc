#pragma once

namespace kurvo {

// User co-ordinates mapped to pixels by the place of the upper-left corner and the pixels
// to a unit each way. The plot surface draws its lines and places its labels with it and
// the drawing writes its points with it, so a point and a line through it meet.
struct PixelMapping {
    double originX = 0, originY = 0, factorX = 1, factorY = 1;

    // A co-ordinate's place in pixels before rounding, plus a half: its floor is the nearest
    // pixel, with halves going right or down.
    double placeX(double x) const { return (x - originX) * factorX + 0.5; }
    double placeY(double y) const { return (y - originY) * factorY + 0.5; }
};

} // namespace kurvo
