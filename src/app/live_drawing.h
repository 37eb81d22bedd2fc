#pragma once

#include "common/row_set.h"
#include "plot/expression_rows.h"
#include "plot/graph_drawing.h"
#include "plot/live_redraw.h"
#include "plot/plot_state.h"

#include <QObject>

#include <array>
#include <chrono>
#include <functional>
#include <memory>
#include <vector>

class PlotArea;
class QCheckBox;
class QComboBox;
class QLabel;
class QTimer;
class QWidget;
class ScriptControl;

namespace kurvo::ui {
class ExpressionBox;
}

// Draw as You Type: while it is on, each change of a row's text, a tick or the scale box
// redraws the plot as DRAW GRAPH(S) would, with no message box, busy label or disabled
// frame, so the box typed in keeps the focus, its caret and every key. A failing row draws
// up to its failure, the rows below it still draw, and its box shows a mark; the status line
// says which row fails and why.
//
// A redraw runs one row a step, each step a pass of the window's event loop, so keys are
// handled between rows; a change drops a redraw that is stale. It draws into a hidden twin
// of the plot, on a copy of the plot state, and the plot takes the twin's image and the
// state's drawing values only at its end, so a dropped redraw never leaves half an image.
// When the last redraw took longer than a frame, a whole coarse pass of every n-th sample
// goes on the plot first, then the exact one.
class LiveDrawing final : public QObject {
public:
    struct Window {
        PlotArea *Picture1 = nullptr;
        QLabel *Label1 = nullptr; // status line
        QLabel *Label3 = nullptr; // scale hint
        std::array<kurvo::ui::ExpressionBox *, kurvo::kRowCount> Text1{};
        std::array<QCheckBox *, kurvo::kRowCount> Check1{};
        QComboBox *Combo1 = nullptr;
        kurvo::plot::PlotState *state = nullptr;
        ScriptControl *evaluator = nullptr; // the window's, shared with DRAW GRAPH(S)
        // What a drawing now would draw from.
        std::function<kurvo::plot::LiveInput()> input;
        // A pass goes on the plot, as a drawing begins; the exact one is on it, as a drawing
        // ends.
        std::function<void()> plotTaken;
        std::function<void()> exactShown;
    };

    explicit LiveDrawing(const Window &window);
    ~LiveDrawing() override;

    void setOn(bool on);
    // Another drawing takes the plot, or the window closes: a redraw in flight or waiting is
    // dropped and the rows' marks go.
    void cancel();
    // No redraw is in flight or waiting.
    bool isIdle() const;
    // The coarse and exact passes the plot has taken so far, for a watcher of its paints.
    int passesShown() const { return passesShown_; }

private:
    struct Run;

    void rowsChanged();
    void nextStep();
    void start(const kurvo::plot::LiveInput &input);
    void beginPass(int stride);
    // Whether the pass joins its points.
    bool joined() const;
    // One row of the redraw; false once it has ended.
    bool drawRow();
    bool putOnPlot();
    void showCoarse();
    bool show();
    void markRows(const std::vector<kurvo::plot::RowFailure> &failures);

    Window window_;
    bool on_ = false;
    bool changed_ = false; // the rows changed since the last step
    kurvo::plot::LiveRedraws redraws_;
    QTimer *steps_ = nullptr;
    std::unique_ptr<PlotArea> twin_;
    std::unique_ptr<Run> run_;
    // How long the last exact pass sampled: a slower one makes the next redraw start coarse.
    std::chrono::nanoseconds lastExact_{0};
    int passesShown_ = 0;
};
