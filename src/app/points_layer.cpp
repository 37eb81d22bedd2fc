/*
 * A transparent widget over the plot canvas paints rings at marked points and an optional shade
 * over chosen pixel columns. It takes no mouse events and no focus. setMarks replaces the marks
 * and drops the highlight and the pointed mark. The highlighted mark is drawn larger even while
 * the others are hidden. speak keeps the accessible name and description in step with the marks
 * shown and the mark pointed at, and the shade image is rebuilt only when the drawing's image or
 * the shade changes.
 */
#include "app/points_layer.h"

#include "plot/frame.h"
#include "plot/grid.h"
#include "ui/plot_surface.h"

#include <QPainter>

namespace {

// Radii in the painter's logical pixels.
constexpr double kRingRadius = 4;
constexpr double kHighlightRadius = 7;

// A ring in one colour, or split down the middle into two: the left half the first row's.
void paintRing(QPainter &painter, const PointsLayer::Mark &mark, double radius, double width)
{
    const QRectF box(mark.centre.x() - radius, mark.centre.y() - radius, 2 * radius, 2 * radius);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(mark.colour, width));
    if (!mark.otherColour) {
        painter.drawEllipse(box);
        return;
    }
    // Angles in sixteenths of a degree, counter-clockwise from three o'clock.
    painter.drawArc(box, 90 * 16, 180 * 16);
    painter.setPen(QPen(*mark.otherColour, width));
    painter.drawArc(box, 270 * 16, 180 * 16);
}

} // namespace

PointsLayer::PointsLayer(kurvo::ui::PlotSurface *surface) : QWidget(surface->canvas()), surface_(surface)
{
    setObjectName(QStringLiteral("PointsLayer"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
    // Sized to the canvas now and again at each setMarks and setShade, so it follows the canvas's
    // size.
    setGeometry(surface->canvas()->rect());
    // Under the axis labels, as the drawing is.
    lower();
    speak();
}

void PointsLayer::setMarks(std::vector<Mark> marks)
{
    marks_ = std::move(marks);
    // Old indexes would point at the wrong marks, or past the new list.
    highlighted_.reset();
    pointed_.reset();
    setGeometry(surface_->canvas()->rect());
    speak();
    update();
}

void PointsLayer::setAllShown(bool shown)
{
    allShown_ = shown;
    pointed_.reset();
    speak();
    update();
}

void PointsLayer::setHighlighted(std::optional<std::size_t> mark)
{
    // An index past the marks clears the highlight: 5 with three marks gives none.
    highlighted_ = mark && *mark < marks_.size() ? mark : std::nullopt;
    update();
}

void PointsLayer::setPointed(std::optional<std::size_t> mark)
{
    // An unchanged mark skips speak; no repaint follows either way, since the pointed mark is not
    // painted.
    if (mark == pointed_)
        return;
    pointed_ = mark;
    speak();
}

void PointsLayer::speak()
{
    // Qt announces every name set, the same one too.
    const std::size_t shown = allShown_ ? marks_.size() : 0;
    const QString name = pointed_ ? marks_[*pointed_].text : QStringLiteral("Points of interest: %1 marked").arg(shown);
    if (name != accessibleName())
        setAccessibleName(name);
    QStringList lines;
    for (std::size_t i = 0; i < shown; ++i)
        lines << marks_[i].text;
    setAccessibleDescription(lines.join(u'\n'));
}

void PointsLayer::setShade(std::vector<kurvo::plot::ShadeColumn> columns, const QColor &colour)
{
    columns_ = std::move(columns);
    shadeColour_ = colour;
    // Emptying the cached image makes the next paint rebuild it with the new columns and colour.
    shade_ = QImage();
    setGeometry(surface_->canvas()->rect());
    update();
}

void PointsLayer::clearShade()
{
    columns_.clear();
    shade_ = QImage();
    update();
}

// The shaded pixels are those of the columns that the drawing left in the background's or
// the grid's colour, so that the frame and the graphs stay as drawn.
const QImage &PointsLayer::shadeImage()
{
    const QImage &drawing = surface_->image();
    // The cache holds while the drawing's cacheKey is the one it was built from.
    if (!shade_.isNull() && shadeOf_ == drawing.cacheKey())
        return shade_;
    shadeOf_ = drawing.cacheKey();
    shade_ = QImage(drawing.size(), QImage::Format_ARGB32_Premultiplied);
    shade_.setDevicePixelRatio(drawing.devicePixelRatio());
    shade_.fill(Qt::transparent);
    // Same hue, 60% of the saturation, lightness 0.85 plus a tenth of the colour's own: a colour
    // of lightness 0.5 gives 0.9.
    const QRgb light = QColor::fromHslF(shadeColour_.hslHueF(), shadeColour_.hslSaturationF() * 0.6,
                                        0.85 + shadeColour_.lightnessF() * 0.1)
                           .rgb();
    const QRgb back = kurvo::plot::kPlotBackColor.rgb();
    const QRgb grid = kurvo::plot::kGridColor.rgb();
    // Columns are in logical pixels and the image in device pixels: at scale 2, column x 10 covers
    // device x 20 and 21.
    const int scale = surface_->deviceScale();
    for (const kurvo::plot::ShadeColumn &column : columns_) {
        // top to bottom inclusive, clipped to the image's height.
        for (int y = column.top * scale; y < (column.bottom + 1) * scale && y < drawing.height(); ++y) {
            const auto *in = reinterpret_cast<const QRgb *>(drawing.constScanLine(y));
            auto *out = reinterpret_cast<QRgb *>(shade_.scanLine(y));
            for (int x = column.x * scale; x < (column.x + 1) * scale && x < drawing.width(); ++x) {
                // Alpha is forced opaque so that only the colour decides the match against the
                // opaque background and grid colours.
                const QRgb pixel = in[x] | 0xFF000000u;
                if (pixel == back || pixel == grid)
                    out[x] = light;
            }
        }
    }
    return shade_;
}

void PointsLayer::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    // The shade is painted first, under the rings.
    if (!columns_.empty())
        painter.drawImage(0, 0, shadeImage());
    painter.setRenderHint(QPainter::Antialiasing);
    for (std::size_t i = 0; i < marks_.size(); ++i) {
        // Comparing with an empty highlight is false, so no ring is enlarged then; the highlighted
        // ring shows whether or not all are shown.
        if (i == highlighted_)
            paintRing(painter, marks_[i], kHighlightRadius, 2.5);
        else if (allShown_)
            paintRing(painter, marks_[i], kRingRadius, 1.5);
    }
}
