#pragma once

#include "common/row_set.h"
#include "plot/expression_rows.h"
#include "plot/frame.h"
#include "plot/graph_drawing.h"
#include "plot/grid.h"
#include "plot/plot_state.h"
#include "plot/point_writer.h"
#include "ui/plot_legend.h"
#include "ui/plot_surface.h"

#include <QImage>

#include <array>
#include <vector>

class QLabel;

// The plot area Picture1 with the labels on it: the 40 axis labels, their four hidden
// reference labels and the busy label Label7. The main window and the command line's
// export build the same one and draw on it the same way.
class PlotArea : public kurvo::ui::PlotSurface {
public:
    explicit PlotArea(QWidget *parent = nullptr);

    QLabel *Label7() const { return label7_; }
    // Axis label k (1 to 10) of an array, and the array's hidden reference label.
    QLabel *axisLabel(kurvo::plot::AxisArray array, int k) const;
    QLabel *referenceLabel(kurvo::plot::AxisArray array) const;

    // Draw_Frame: clears the plot and draws the frame for the bounds in the plot state; the
    // start-up form also places the axis labels.
    void Draw_Frame(kurvo::plot::PlotState &state, kurvo::plot::FrameForm form);

    // Shows or hides the grid (kGridColor) under the frame and the graphs: at once on what
    // is drawn, and with every frame drawn from then on.
    void setGrid(bool on);
    bool grid() const { return grid_; }

    // The retained image for a drawing's points, mapped to the frame drawn last.
    kurvo::plot::Raster raster();

    // The plot as the window shows it: all of Picture1, its 2-pixel sunken border around the
    // 573 x 573 inner area with the frame, the graphs and the axis labels, at the device pixel
    // ratio of its screen; without the marks of points of interest and areas over it.
    QImage plotImage();

    // What the drawing on the plot drew, for the key of copies: each frame starts afresh, and
    // a drawing's end notes the rows it drew, the failed one marked. Only rows that show
    // values are named.
    void noteDrawing(const kurvo::RowSet &rows, const kurvo::plot::RowColours &colours,
                     const kurvo::plot::DrawingReport &report);
    const std::vector<kurvo::ui::LegendRow> &drawnRows() const { return drawnRows_; }

private:
    void paintFrame(const kurvo::plot::FrameDrawing &frame);

    bool grid_ = false;
    kurvo::plot::GridLines gridLines_; // of the frame drawn last
    QLabel *label7_ = nullptr;
    std::array<std::array<QLabel *, kurvo::plot::kAxisLabelCount>, 4> axisLabels_{};
    std::array<QLabel *, 4> referenceLabels_{};
    std::vector<kurvo::ui::LegendRow> drawnRows_;
};
