#include "ui/plot_surface.h"

#include "ui/pixel_rects.h"

#include <QLabel>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <limits>

namespace kurvo::ui {

// The inner area: shows the retained image and hosts the plot's labels.
class PlotCanvas : public QWidget {
public:
    explicit PlotCanvas(PlotSurface *surface) : QWidget(surface), surface_(surface)
    {
        setMouseTracking(true);
        setAttribute(Qt::WA_OpaquePaintEvent);
    }

protected:
    void paintEvent(QPaintEvent *event) override
    {
        QPainter painter(this);
        surface_->paintCanvas(painter, event->rect());
    }
    void mouseMoveEvent(QMouseEvent *event) override { surface_->reportMove(event, event->position()); }

private:
    PlotSurface *surface_;
};

namespace {

// Nearest pixel of a place (PixelMapping), kept within int range.
int toPixel(double place)
{
    const double p = std::floor(place);
    constexpr double kMax = std::numeric_limits<int>::max() / 2;
    if (!(p > -kMax))
        return static_cast<int>(-kMax);
    return static_cast<int>(std::min(p, kMax));
}

int vbButtons(Qt::MouseButtons buttons)
{
    return (buttons & Qt::LeftButton ? 1 : 0) | (buttons & Qt::RightButton ? 2 : 0)
        | (buttons & Qt::MiddleButton ? 4 : 0);
}

int vbShift(Qt::KeyboardModifiers modifiers)
{
    return (modifiers & Qt::ShiftModifier ? 1 : 0) | (modifiers & Qt::ControlModifier ? 2 : 0)
        | (modifiers & Qt::AltModifier ? 4 : 0);
}

} // namespace

PlotSurface::PlotSurface(QWidget *parent) : QFrame(parent), canvas_(new PlotCanvas(this))
{
    setFrameStyle(QFrame::Panel | QFrame::Sunken);
    setLineWidth(2);
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
}

QWidget *PlotSurface::canvas() const
{
    return canvas_;
}

void PlotSurface::resizeEvent(QResizeEvent *event)
{
    QFrame::resizeEvent(event);
    fitToSize();
}

// A hidden widget gets its resize event only when first shown, but drawing may come first.
void PlotSurface::fitToSize()
{
    const QRect inner = contentsRect();
    canvas_->setGeometry(inner);
    // Kept at device resolution, so that lines and points stay crisp on dense screens.
    const int scale = std::max(1, static_cast<int>(std::ceil(devicePixelRatio())));
    if (inner.size() == size_ && scale == deviceScale_)
        return;
    size_ = inner.size();
    deviceScale_ = scale;
    if (!image_.isNull()) {
        QImage resized(size_ * scale, QImage::Format_RGB32);
        resized.setDevicePixelRatio(scale);
        resized.fill(backColor_);
        QPainter(&resized).drawImage(0, 0, image_);
        image_ = resized;
    }
}

void PlotSurface::makeImage()
{
    if (!image_.isNull() || size_.isEmpty())
        return;
    image_ = QImage(size_ * deviceScale_, QImage::Format_RGB32);
    image_.setDevicePixelRatio(deviceScale_);
    image_.fill(backColor_);
    QPainter painter(&image_);
    for (const PixelLine &line : lines_)
        drawLine(painter, line);
}

const QImage &PlotSurface::image()
{
    makeImage();
    return image_;
}

QImage &PlotSurface::writableImage()
{
    makeImage();
    return image_;
}

void PlotSurface::paintCanvas(QPainter &painter, const QRect &area)
{
    // Without an image the lines are painted straight, where they fall on the same device
    // pixels as in the image.
    if (image_.isNull() && canvas_->devicePixelRatio() == deviceScale_) {
        painter.fillRect(area, backColor_);
        for (const PixelLine &line : lines_)
            drawLine(painter, line);
        return;
    }
    makeImage();
    const int scale = deviceScale_;
    painter.drawImage(area, image_, QRect(area.topLeft() * scale, area.size() * scale));
}

void PlotSurface::Cls()
{
    fitToSize();
    lines_.clear();
    if (!image_.isNull())
        image_.fill(backColor_);
    refresh();
}

void PlotSurface::setBackColor(const QColor &color)
{
    backColor_ = color;
}

void PlotSurface::Scale(double x1, double y1, double x2, double y2)
{
    fitToSize();
    mapping_ = {x1, y1, size_.width() / (x2 - x1), size_.height() / (y2 - y1)};
}

int PlotSurface::pixelX(double x) const
{
    return toPixel(mapping_.placeX(x));
}

int PlotSurface::pixelY(double y) const
{
    return toPixel(mapping_.placeY(y));
}

double PlotSurface::userX(double px) const
{
    return mapping_.originX + px / mapping_.factorX;
}

double PlotSurface::userY(double py) const
{
    return mapping_.originY + py / mapping_.factorY;
}

void PlotSurface::Line(float x1, float y1, float x2, float y2)
{
    // Through the pixels' centres.
    const PixelLine line{QPointF(pixelX(x1) + 0.5, pixelY(y1) + 0.5), QPointF(pixelX(x2) + 0.5, pixelY(y2) + 0.5),
                         foreColor_};
    // Without an image only a level or upright line is painted from the list: it covers whole
    // device pixels, so that repainting any part of it paints the pixels the image would have.
    // A slanted one is drawn into the image, which it makes.
    const bool level = line.from.x() == line.to.x() || line.from.y() == line.to.y();
    lines_.push_back(line);
    if (!image_.isNull()) {
        QPainter painter(&image_);
        drawLine(painter, line);
    } else if (!level) {
        makeImage(); // with the list, this line too
    }
    refresh();
}

void PlotSurface::drawLine(QPainter &painter, const PixelLine &line)
{
    // One logical pixel wide.
    painter.setPen(QPen(line.color, 1, Qt::SolidLine, Qt::SquareCap));
    painter.drawLine(line.from, line.to);
}

double PlotSurface::labelLeft(const QLabel *label) const
{
    return userX(label->x());
}

double PlotSurface::labelTop(const QLabel *label) const
{
    return userY(label->y());
}

void PlotSurface::setLabelLeft(QLabel *label, double x)
{
    label->move(pixelX(x), label->y());
}

void PlotSurface::setLabelTop(QLabel *label, double y)
{
    label->move(label->x(), pixelY(y));
}

void PlotSurface::refresh()
{
    canvas_->update();
}

void PlotSurface::refreshNow()
{
    canvas_->repaint();
}

void PlotSurface::paintShapes(QPainter &painter)
{
    painter.save();
    painter.fillRect(rect(), palette().window());
    // The style draws the border with one-pixel lines through whole co-ordinates, which fill
    // the pixel below and right of them: shapes have them through the pixels' centres.
    painter.translate(0.5, 0.5);
    drawFrame(&painter);
    painter.translate(-0.5, -0.5);

    const QRect inner = contentsRect();
    painter.translate(inner.topLeft());
    painter.setClipRect(QRect(QPoint(0, 0), inner.size()));
    painter.fillRect(QRect(QPoint(0, 0), inner.size()), backColor_);
    for (const PixelLine &line : lines_)
        drawLine(painter, line);

    // The lines alone, pixel for pixel as in the image: what differs from them are points.
    const QImage &drawn = image();
    if (!drawn.isNull()) {
        QImage lines(drawn.size(), QImage::Format_RGB32);
        lines.setDevicePixelRatio(deviceScale_);
        lines.fill(backColor_);
        {
            QPainter linePainter(&lines);
            for (const PixelLine &line : lines_)
                drawLine(linePainter, line);
        }
        painter.save();
        painter.scale(1.0 / deviceScale_, 1.0 / deviceScale_);
        painter.setPen(Qt::NoPen);
        for (const ColourRects &points : litPixelRects(drawn, lines)) {
            painter.setBrush(QColor::fromRgb(points.rgb));
            painter.drawRects(points.rects.data(), static_cast<int>(points.rects.size()));
        }
        painter.restore();
    }

    // As QLabel paints its plain text, with the font at the pixel size the screen gives it,
    // so that the text keeps its size whatever the resolution of the image.
    for (const QLabel *label : canvas_->findChildren<QLabel *>(Qt::FindDirectChildrenOnly)) {
        if (label->isHidden() || label->text().isEmpty())
            continue;
        QFont font = label->font();
        font.setPixelSize(QFontInfo(font).pixelSize());
        painter.setFont(font);
        painter.setPen(label->palette().color(label->foregroundRole()));
        const int flags = static_cast<int>(label->alignment()) | (label->wordWrap() ? Qt::TextWordWrap : 0);
        painter.drawText(label->geometry(), flags, label->text());
    }
    painter.restore();
}

void PlotSurface::mouseMoveEvent(QMouseEvent *event)
{
    // Over the border: report the place relative to the inner area all the same.
    reportMove(event, event->position() - QPointF(contentsRect().topLeft()));
}

void PlotSurface::reportMove(QMouseEvent *event, const QPointF &canvasPos)
{
    emit mouseMoved(vbButtons(event->buttons()), vbShift(event->modifiers()),
                    static_cast<float>(userX(std::floor(canvasPos.x()))),
                    static_cast<float>(userY(std::floor(canvasPos.y()))));
}

} // namespace kurvo::ui
