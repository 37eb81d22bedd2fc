#include "ui/pixel_rects.h"

#include <unordered_map>

namespace kurvo::ui {

namespace {

// A run of one colour along a row, still growing downwards while the next row has it too.
struct OpenRun {
    int left = 0, width = 0, top = 0;
    QRgb rgb = 0;
};

} // namespace

std::vector<ColourRects> litPixelRects(const QImage &drawn, const QImage &under)
{
    const QImage a = drawn.convertToFormat(QImage::Format_RGB32);
    const QImage b = under.convertToFormat(QImage::Format_RGB32);
    std::vector<ColourRects> result;
    std::unordered_map<QRgb, std::size_t> byColour;
    auto close = [&](const OpenRun &run, int bottom) {
        auto [place, added] = byColour.try_emplace(run.rgb, result.size());
        if (added)
            result.push_back({run.rgb, {}});
        result[place->second].rects.emplace_back(run.left, run.top, run.width, bottom - run.top);
    };

    std::vector<OpenRun> open, next; // each sorted by left
    for (int y = 0; y < a.height(); ++y) {
        const auto *row = reinterpret_cast<const QRgb *>(a.constScanLine(y));
        const auto *back = reinterpret_cast<const QRgb *>(b.constScanLine(y));
        next.clear();
        std::size_t above = 0;
        for (int x = 0; x < a.width();) {
            if (row[x] == back[x]) {
                ++x;
                continue;
            }
            const int left = x;
            const QRgb rgb = row[x];
            while (x < a.width() && row[x] == rgb && row[x] != back[x])
                ++x;
            // The runs above that end before this one are closed, an equal one goes on.
            while (above < open.size() && open[above].left < left)
                close(open[above++], y);
            if (above < open.size() && open[above].left == left && open[above].width == x - left
                && open[above].rgb == rgb) {
                next.push_back(open[above++]);
            } else {
                next.push_back({left, x - left, y, rgb});
            }
        }
        while (above < open.size())
            close(open[above++], y);
        open.swap(next);
    }
    for (const OpenRun &run : open)
        close(run, a.height());
    return result;
}

} // namespace kurvo::ui
