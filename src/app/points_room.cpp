#include "app/points_room.h"

#include "app/area_dialog.h"
#include "app/plot_area.h"
#include "app/points_dialog.h"
#include "app/points_layer.h"
#include "plot/area_shade.h"
#include "plot/plot_state.h"
#include "plot/point_marks.h"

#include <QPromise>
#include <QThreadPool>
#include <QToolTip>

#include <algorithm>
#include <cmath>
#include <exception>
#include <memory>

namespace plot = kurvo::plot;

namespace {

// How near the pointer must be to a ring's centre, in pixels, to point at it.
constexpr double kPointingRadius = 6;

} // namespace

PointsRoom::PointsRoom(QWidget *window, PlotArea *plot, const plot::PlotState *state)
    : QObject(window), window_(window), plot_(plot), state_(state), layer_(new PointsLayer(plot)), list_(this)
{
    layer_->hide();
    searchTimer_.setSingleShot(true);
    searchTimer_.setInterval(0);
    connect(&searchTimer_, &QTimer::timeout, this, &PointsRoom::search);
    connect(&searchDone_, &QFutureWatcher<plot::PointSearch>::finished, this, &PointsRoom::searchFinished);
}

PointsRoom::~PointsRoom() = default;

void PointsRoom::setShown(bool shown)
{
    shown_ = shown;
    layer_->setAllShown(shown);
    showLayer();
    if (!shown)
        pointerLeft();
    else if (drawn_ && !found_ && !searchTimer_.isActive() && searchDone_.isFinished())
        searchTimer_.start();
}

void PointsRoom::drawingBegins()
{
    // A search that waits or runs is for the drawing before: its points are dropped.
    searchTimer_.stop();
    searchDone_.setFuture({});
    drawn_ = false;
    found_.reset();
    marked_.clear();
    rows_.clear();
    list_.setPoints({}, {});
    pointerLeft();
    layer_->setMarks({});
    layer_->clearShade();
    layer_->hide();
}

void PointsRoom::drawingEnded()
{
    drawn_ = true;
    rows_ = plot_->drawnRows();
    if (shown_ || listDialog_)
        searchTimer_.start();
    if (areaDialog_)
        shade(areaDialog_->measured());
}

// The rows searched are those the drawing drew, over its x range, with its step; on a thread
// of the pool, with an evaluator of its own, while the window goes on.
void PointsRoom::search()
{
    std::vector<plot::SearchRow> rows;
    for (const kurvo::ui::LegendRow &row : rows_)
        rows.push_back({row.number, row.text.toStdString()});
    const double from = state_->XMin.toDouble();
    const double to = state_->XMax.toDouble();
    const double step = state_->StepSize.toDouble();
    auto promise = std::make_shared<QPromise<plot::PointSearch>>();
    promise->start();
    searchDone_.setFuture(promise->future());
    QThreadPool::globalInstance()->start([promise, rows, from, to, step] {
        // A search that cannot finish (out of memory) marks nothing.
        try {
            promise->addResult(plot::findPoints(rows, from, to, step));
        } catch (const std::exception &) {
        }
        promise->finish();
    });
}

void PointsRoom::searchFinished()
{
    // None for a search dropped.
    const QFuture<plot::PointSearch> done = searchDone_.future();
    if (done.resultCount() == 0)
        return;
    found_ = done.result();
    showSearch();
}

std::vector<QColor> PointsRoom::rowColours() const
{
    std::vector<QColor> colours(kurvo::kRowCount);
    for (const kurvo::ui::LegendRow &row : rows_)
        colours[static_cast<std::size_t>(row.number - 1)] = row.color;
    return colours;
}

void PointsRoom::showSearch()
{
    const std::vector<QColor> colours = rowColours();
    list_.setPoints(found_->points, colours);
    if (listDialog_) {
        QStringList notes;
        for (const std::string &note : plot::searchNotes(*found_))
            notes << QString::fromStdString(note);
        listDialog_->setNotes(notes);
    }
    // Every point on the plot has its mark; with the item off only the one the list selects
    // is shown.
    const plot::PlotBounds bounds{state_->XMin.toDouble(), state_->YMax.toDouble(), state_->XMax.toDouble(),
                                  state_->YMin.toDouble()};
    marked_ = plot::markedPoints(found_->points, bounds);
    const kurvo::PixelMapping &mapping = plot_->mapping();
    std::vector<PointsLayer::Mark> marks;
    for (const std::size_t i : marked_) {
        const plot::PointOfInterest &point = found_->points[i];
        const QPointF centre(std::floor(mapping.placeX(point.x)) + 0.5, std::floor(mapping.placeY(point.y)) + 0.5);
        std::optional<QColor> other;
        if (point.with)
            other = colours[static_cast<std::size_t>(*point.with - 1)];
        marks.push_back({centre, colours[static_cast<std::size_t>(point.row - 1)], other,
                         QString::fromStdString(plot::pointText(point))});
    }
    layer_->setMarks(std::move(marks));
    showLayer();
}

// Shown while it has anything to show, so that with nothing to show it costs nothing.
void PointsRoom::showLayer()
{
    layer_->setVisible(shown_ || layer_->hasShade() || layer_->highlighted());
}

void PointsRoom::pointerMoved(float x, float y)
{
    if (!shown_ || marked_.empty())
        return;
    const kurvo::PixelMapping &mapping = plot_->mapping();
    // The pointer's pixel, as the plot reported it, and its centre.
    const double px = std::floor(mapping.placeX(x)) + 0.5;
    const double py = std::floor(mapping.placeY(y)) + 0.5;
    const std::optional<std::size_t> near = plot::pointNear(found_->points, marked_, mapping, px, py, kPointingRadius);

    std::optional<std::size_t> mark;
    if (near)
        mark = static_cast<std::size_t>(std::find(marked_.begin(), marked_.end(), *near) - marked_.begin());
    layer_->setPointed(mark);
    if (!mark) {
        QToolTip::hideText();
        return;
    }
    const PointsLayer::Mark &pointed = layer_->marks()[*mark];
    QToolTip::showText(plot_->canvas()->mapToGlobal(pointed.centre.toPoint()), pointed.text, plot_->canvas());
}

void PointsRoom::pointerLeft()
{
    layer_->setPointed(std::nullopt);
    QToolTip::hideText();
}

void PointsRoom::openList()
{
    if (!listDialog_) {
        listDialog_ = new PointsDialog(window_, &list_, [this](std::optional<std::size_t> point) {
            std::optional<std::size_t> mark;
            if (point) {
                const auto at = std::find(marked_.begin(), marked_.end(), *point);
                if (at != marked_.end())
                    mark = static_cast<std::size_t>(at - marked_.begin());
            }
            layer_->setHighlighted(mark);
            showLayer();
        });
        listDialog_->setAttribute(Qt::WA_DeleteOnClose);
    }
    // Searched now when the item is off; filled in when the search ends.
    if (found_)
        showSearch();
    else if (drawn_ && !searchTimer_.isActive() && searchDone_.isFinished())
        search();
    showDialog(listDialog_);
}

void PointsRoom::openArea()
{
    if (!areaDialog_) {
        areaDialog_ = new AreaDialog(window_, rows_, state_->XMax.toDouble(),
                                     [this](const std::optional<AreaDialog::Measured> &measured) { shade(measured); });
        areaDialog_->setAttribute(Qt::WA_DeleteOnClose);
    }
    showDialog(areaDialog_);
}

void PointsRoom::shade(const std::optional<AreaDialog::Measured> &measured)
{
    if (!measured || !drawn_) {
        layer_->clearShade();
    } else {
        const QSize size = plot_->canvas()->size();
        layer_->setShade(plot::shadeColumns(measured->expressions, measured->from, measured->to, plot_->mapping(),
                                            size.width(), size.height()),
                         measured->colour);
    }
    showLayer();
}

// Beside the plot, which the user goes on reading and drawing.
void PointsRoom::showDialog(QDialog *dialog)
{
    dialog->show();
    dialog->raise();
    dialog->activateWindow();
}
