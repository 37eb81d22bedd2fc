#pragma once

#include "common/pixel_mapping.h"

#include <QColor>
#include <QFrame>
#include <QImage>
#include <QPointF>

#include <vector>

class QLabel;
class QPainter;

namespace kurvo::ui {

class PlotCanvas;

// A drawing surface with a thin sunken border. What is drawn goes into a retained image of
// the inner area, which paints the surface whenever it is shown or uncovered. The inner
// area is mapped to user co-ordinates by its upper-left and lower-right corners; child
// labels (children of canvas()) keep their pixel place when the mapping changes.
//
// The image is made when it is first needed: until then a cleared surface and the level and
// upright lines on it are painted from the list of lines drawn since the last Cls(), pixel
// for pixel as from the image. An empty frame, as at start-up, so costs no image. The list
// also lets a vector image draw the lines as lines (paintShapes).
class PlotSurface : public QFrame {
    Q_OBJECT
public:
    explicit PlotSurface(QWidget *parent = nullptr);

    // The inner area, parent of the labels shown on the plot.
    QWidget *canvas() const;

    // Clears the retained image to the background colour.
    void Cls();
    void setBackColor(const QColor &color);
    void setForeColor(const QColor &color) { foreColor_ = color; }
    QColor foreColor() const { return foreColor_; }

    // Maps the inner area: (x1, y1) is its upper-left corner, (x2, y2) its lower-right.
    void Scale(double x1, double y1, double x2, double y2);

    // A straight line in the current drawing colour, end points included.
    void Line(float x1, float y1, float x2, float y2);

    // The mapping Scale() set, to logical pixels of the inner area.
    const PixelMapping &mapping() const { return mapping_; }
    // Pixel place within the inner area of a point in user co-ordinates.
    int pixelX(double x) const;
    int pixelY(double y) const;
    // User co-ordinates of a pixel place within the inner area.
    double userX(double px) const;
    double userY(double py) const;

    // A child label's edges in the current user co-ordinates.
    double labelLeft(const QLabel *label) const;
    double labelTop(const QLabel *label) const;
    void setLabelLeft(QLabel *label, double x);
    void setLabelTop(QLabel *label, double y);

    // The retained image, at device resolution (see deviceScale()); made when first asked for.
    const QImage &image();
    // The same for writing points straight into it: the fast way to draw many points. Its
    // pixels stay where they are until the next Cls(), Scale() or resize; call refresh()
    // afterwards to show what was written.
    QImage &writableImage();
    // Device pixels per logical pixel in each direction of the retained image.
    int deviceScale() const { return deviceScale_; }
    // Schedules a repaint from the retained image.
    void refresh();
    // Repaints from the retained image at once, for a moment when window events do not run.
    void refreshNow();

    // Paints what grab() shows, as shapes for a vector image: the border, the lines as lines,
    // every other lit pixel of the retained image as rectangles of its colour (runs of
    // pixels merged), and the shown labels' texts as text, at their pixel sizes.
    void paintShapes(QPainter &painter);

signals:
    // The pointer moved over the surface: buttons and modifiers as the toolkit gives them,
    // the position in user co-ordinates.
    void mouseMoved(int button, int shift, float x, float y);

protected:
    void mouseMoveEvent(QMouseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    friend class PlotCanvas;
    // A line in pixel places of the inner area, in its colour.
    struct PixelLine {
        QPointF from, to;
        QColor color;
    };
    static void drawLine(QPainter &painter, const PixelLine &line);

    void reportMove(QMouseEvent *event, const QPointF &canvasPos);
    void fitToSize();
    void makeImage();
    void paintCanvas(QPainter &painter, const QRect &area);

    PlotCanvas *canvas_ = nullptr;
    QImage image_;                 // null until made
    std::vector<PixelLine> lines_; // the lines drawn since the last Cls()
    QSize size_;                   // of the inner area, in logical pixels
    int deviceScale_ = 1;
    QColor backColor_ = Qt::white;
    QColor foreColor_ = Qt::black;
    PixelMapping mapping_;
};

} // namespace kurvo::ui
