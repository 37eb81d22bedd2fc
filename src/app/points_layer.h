#pragma once

#include "plot/area_shade.h"

#include <QColor>
#include <QImage>
#include <QPointF>
#include <QWidget>

#include <optional>
#include <vector>

namespace kurvo::ui {
class PlotSurface;
}

// The marks the window lays on the plot without touching the drawing: a shaded area under
// the graphs and a small ring on each point of interest over them, or on the one a list
// selects. A child of the plot's
// inner area, below its labels, that takes neither the pointer nor the focus; copies of the
// plot leave it out. A screen reader hears the marked points as its description, and the
// point under the pointer as its name.
class PointsLayer : public QWidget {
    // For findChild: a copy of the plot finds the layer by its type.
    Q_OBJECT

public:
    explicit PointsLayer(kurvo::ui::PlotSurface *surface);

    struct Mark {
        QPointF centre; // in pixels of the plot's inner area
        QColor colour;
        std::optional<QColor> otherColour; // an intersection's other row
        QString text;
    };
    void setMarks(std::vector<Mark> marks);
    // Whether every mark shows, or only the highlighted one.
    void setAllShown(bool shown);
    // The mark a list selected, drawn larger; none for no mark.
    void setHighlighted(std::optional<std::size_t> mark);
    // The mark under the pointer, or none: its text is the layer's name.
    void setPointed(std::optional<std::size_t> mark);
    const std::vector<Mark> &marks() const { return marks_; }
    std::optional<std::size_t> highlighted() const { return highlighted_; }

    // The area shaded in `colour`, lightened, where the drawing left the background.
    void setShade(std::vector<kurvo::plot::ShadeColumn> columns, const QColor &colour);
    void clearShade();
    bool hasShade() const { return !columns_.empty(); }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    const QImage &shadeImage();
    void speak();

    kurvo::ui::PlotSurface *surface_;
    std::vector<Mark> marks_;
    bool allShown_ = false;
    std::optional<std::size_t> highlighted_;
    std::optional<std::size_t> pointed_;
    std::vector<kurvo::plot::ShadeColumn> columns_;
    QColor shadeColour_;
    // The shade over the drawing it was made for, made again when the drawing changes.
    QImage shade_;
    qint64 shadeOf_ = 0;
};
