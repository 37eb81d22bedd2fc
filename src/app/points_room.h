#pragma once

#include "app/area_dialog.h"
#include "plot/point_list_model.h"
#include "plot/points_of_interest.h"
#include "ui/plot_legend.h"

#include <QFutureWatcher>
#include <QObject>
#include <QPointer>
#include <QTimer>

#include <optional>
#include <vector>

class PlotArea;
class PointsDialog;
class PointsLayer;
class QDialog;
class QWidget;

namespace kurvo::plot {
struct PlotState;
}

// Points of Interest, its list and Area...: the search over the rows a drawing drew, started
// once the drawing is done and run beside the window, so that it never delays a drawing; its
// marks on the plot, the point under the pointer, and the area shaded under the graphs.
class PointsRoom final : public QObject {
public:
    PointsRoom(QWidget *window, PlotArea *plot, const kurvo::plot::PlotState *state);
    ~PointsRoom() override;

    // The item's tick: the points are marked after each drawing, or no more.
    void setShown(bool shown);

    // A drawing begins: the marks and the shade go, and a search that waited is dropped.
    void drawingBegins();
    // A drawing ended with no other waiting: the search runs once events have run.
    void drawingEnded();

    // The pointer is at (x, y) in user co-ordinates over the plot, or left it.
    void pointerMoved(float x, float y);
    void pointerLeft();

    void openList();
    void openArea();

private:
    void search();
    void searchFinished();
    void showSearch();
    void showLayer();
    void shade(const std::optional<AreaDialog::Measured> &measured);
    static void showDialog(QDialog *dialog);
    std::vector<QColor> rowColours() const;

    QWidget *window_;
    PlotArea *plot_;
    const kurvo::plot::PlotState *state_;
    PointsLayer *layer_;
    QTimer searchTimer_;
    // The search for the last drawing; an empty one when it was dropped.
    QFutureWatcher<kurvo::plot::PointSearch> searchDone_;
    bool shown_ = false;
    bool drawn_ = false; // a drawing has ended since the start
    // The rows of the drawing searched, and what was found, until the next drawing.
    std::vector<kurvo::ui::LegendRow> rows_;
    std::optional<kurvo::plot::PointSearch> found_;
    std::vector<std::size_t> marked_; // the points of `found_` the layer marks, in its order
    kurvo::plot::PointListModel list_;
    QPointer<PointsDialog> listDialog_;
    QPointer<AreaDialog> areaDialog_;
};
