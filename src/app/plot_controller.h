#pragma once

#include "common/row_set.h"
#include "plot/plot_state.h"
#include "plot/wheel_zoom.h"
#include "ui/dialog_folder.h"

#include <QList>
#include <QObject>
#include <QString>

#include <array>
#include <functional>
#include <optional>

class PlotArea;
class PlotMenu;
class PointsRoom;
class QAction;
class QCheckBox;
class QWidget;
class RowFilesMenu;
class ValuesAtPointer;

namespace kurvo::ui {
class ExpressionBox;
}

// What happens over the plot besides drawing: the wheel and the zoom keys, the pointer's
// moves with the values beside it, the points of interest marked after a drawing, and the
// plot's context menu with its items' work. The window connects the zooms and the moves to
// its handlers and says when a drawing runs and ends.
class PlotController final : public QObject {
    Q_OBJECT
public:
    struct Window {
        QWidget *form = nullptr; // the parent of the menu, the panel and the dialogs
        PlotArea *Picture1 = nullptr;
        std::array<kurvo::ui::ExpressionBox *, kurvo::kRowCount> Text1{};
        std::array<QCheckBox *, kurvo::kRowCount> Check1{};
        const kurvo::plot::PlotState *state = nullptr;
        const bool *drawing = nullptr; // set while a drawing runs
        // The rows as they stand; rows typed in as the user would; DRAW GRAPH(S).
        std::function<kurvo::RowSet()> rows;
        std::function<void(const kurvo::RowSet &)> typeIn;
        std::function<void()> draw;
    };

    explicit PlotController(const Window &window);
    ~PlotController() override;

    // The menu's items that wait while a drawing runs.
    QList<QAction *> waitingActions() const;
    // Whether Join Points is checked: each row's points are joined.
    bool joinPoints() const;
    // Whether Draw as You Type is checked: each change of the rows redraws the plot.
    bool drawAsYouType() const;
    RowFilesMenu &rowFiles() const { return *rowFiles_; }

    // A drawing begins: the values panel goes and the rows are worked out afresh afterwards.
    void drawingBegins();
    // The drawing ended and no other waits: the points of interest are searched after it.
    void drawingEnded();
    // At the end of a drawing at `scale`: the scale the notches that waited add up to.
    std::optional<int> takeKeptScale(int scale);

signals:
    // A notch of the wheel over the plot or of a zoom key, as a click of Zoom In or Zoom Out.
    void zoomIn();
    void zoomOut();
    // The pointer moved over the plot, in user co-ordinates.
    void pointerMoved(int button, int shift, float x, float y);
    // Draw as You Type was ticked or unticked, by the user or from the choices file.
    void drawAsYouTypeChanged(bool on);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void addZoomKeys();
    void zoomNotches(int notches);
    void showValuesAt(float x, float y);
    void mnuCopyPlot_Click();
    void mnuSavePlotAs_Click();
    void mnuCopyValues_Click();
    void mnuTableOfValues_Click();
    void mnuJoinPoints_Click();

    Window window_;
    PlotMenu *menu_ = nullptr;
    RowFilesMenu *rowFiles_ = nullptr;
    ValuesAtPointer *values_ = nullptr;
    PointsRoom *points_ = nullptr;
    kurvo::plot::WheelZoom wheelZoom_;
    // Where Save Plot As starts: the pictures folder, then where the plot was last saved.
    kurvo::ui::DialogFolder plotFolder_{QStandardPaths::PicturesLocation};
    bool drawn_ = false; // a drawing has run since the start
};
