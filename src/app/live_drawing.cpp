#include "app/live_drawing.h"

#include "app/plot_area.h"
#include "app/plot_view.h"
#include "common/step_skipping.h"
#include "ui/expression_box.h"
#include "ui/look.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QTimer>

#include <algorithm>

using namespace kurvo::plot;

namespace {

// Pixels of the status line's right end that the label beside it covers.
constexpr int kStatusMargin = 10;

// A redraw whose exact pass took longer than this first draws a coarse pass that fits it.
// The rest of a 60 Hz frame is the frame's drawing, the hand-over to the plot and its
// paint; an exact pass that fits goes without a coarse one, which would only delay it.
constexpr std::chrono::milliseconds kCoarseBudget{12};

} // namespace

// A redraw in flight: the pass it is in, that pass's own plot state, and the drawing of the
// rows still to draw.
struct LiveDrawing::Run {
    LiveInput input;
    RowColours colours;
    int stride = 1; // more than 1 in the coarse pass
    PlotState state;
    std::unique_ptr<DrawingRun> drawing;
    std::vector<DrawingReport> reports;
    std::vector<RowFailure> failures;
    std::chrono::nanoseconds sampling{0}; // the pass's steps so far
};

LiveDrawing::LiveDrawing(const Window &window) : window_(window), steps_(new QTimer(this))
{
    // A step each pass of the event loop, after the keys and paints that wait.
    steps_->setInterval(0);
    connect(steps_, &QTimer::timeout, this, &LiveDrawing::nextStep);
    for (std::size_t i = 0; i < window_.Text1.size(); ++i) {
        connect(window_.Text1[i], &QLineEdit::textChanged, this, &LiveDrawing::rowsChanged);
        connect(window_.Check1[i], &QCheckBox::toggled, this, &LiveDrawing::rowsChanged);
    }
    connect(window_.Combo1, &QComboBox::editTextChanged, this, &LiveDrawing::rowsChanged);
}

LiveDrawing::~LiveDrawing() = default;

void LiveDrawing::setOn(bool on)
{
    if (on == on_)
        return;
    on_ = on;
    if (!on)
        cancel();
}

void LiveDrawing::cancel()
{
    steps_->stop();
    changed_ = false;
    run_.reset();
    redraws_.forget();
    markRows({});
}

bool LiveDrawing::isIdle() const
{
    return !changed_ && !run_;
}

void LiveDrawing::rowsChanged()
{
    if (!on_)
        return;
    // Read at the next step, so that a burst of changes makes one decision.
    changed_ = true;
    steps_->start();
}

void LiveDrawing::nextStep()
{
    if (changed_) {
        changed_ = false;
        const LiveInput now = window_.input();
        switch (redraws_.changed(now)) {
        case LiveAction::StartNew: start(now); break;
        case LiveAction::ShowAsIs: run_.reset(); break;
        case LiveAction::KeepRunning: break;
        }
    }
    if (!run_ || !drawRow())
        steps_->stop();
}

void LiveDrawing::start(const LiveInput &input)
{
    PlotArea *picture = window_.Picture1;
    if (!twin_) {
        twin_ = std::make_unique<PlotArea>();
        twin_->setObjectName(QStringLiteral("liveTwin"));
    }
    // The twin's image must be the plot's, pixel for pixel.
    twin_->setScreen(picture->screen());
    twin_->resize(picture->size());
    twin_->setGrid(picture->grid());
    run_ = std::make_unique<Run>();
    run_->input = input;
    run_->colours = boxRowColours();
    beginPass(coarseStride(lastExact_, kCoarseBudget));
}

// Samples at `stride` times the step: 1 is the exact pass. A coarse pass draws dots, not
// lines between samples the exact pass does not join.
void LiveDrawing::beginPass(int stride)
{
    Run &run = *run_;
    run.stride = stride;
    run.state = *window_.state;
    run.state.StepSize = coarseStep(run.state.StepSize, stride);
    run.reports.clear();
    run.failures.clear();
    run.sampling = {};
    run.drawing = std::make_unique<DrawingRun>(run.input.rows, run.colours, run.state, *window_.evaluator, joined());
    kurvo::skipOnFailure([&] { twin_->Draw_Frame(run.state, FrameForm::Ordinary); });
}

bool LiveDrawing::joined() const
{
    return run_->stride == 1 && run_->input.joinPoints;
}

bool LiveDrawing::drawRow()
{
    Run &run = *run_;
    const auto began = std::chrono::steady_clock::now();
    const auto timed = [&] { run.sampling += std::chrono::steady_clock::now() - began; };
    // Up to the end of the next row, or of the drawing.
    while (const std::optional<DrawingStep> step = run.drawing->next(twin_->raster())) {
        // The threads sample on meanwhile: the keys that wait come first.
        if (step->kind == DrawingStep::Kind::RowGoesOn) {
            timed();
            return true;
        }
        if (step->kind == DrawingStep::Kind::RowEnds) {
            if (step->failure)
                run.failures.push_back(*step->failure);
            timed();
            return true;
        }
    }
    timed();
    const DrawingReport &report = run.drawing->report();
    run.reports.push_back(report);
    // Unlike DRAW GRAPH(S), the rows below a failing one still draw.
    if (report.failure) {
        const kurvo::RowSet below = rowsBelow(run.input.rows, report.failure->rowNumber - 1);
        const bool more = std::any_of(below.rows.begin(), below.rows.end(),
                                      [](const kurvo::ExpressionRow &row) { return row.ticked; });
        if (more) {
            run.drawing = std::make_unique<DrawingRun>(below, run.colours, run.state, *window_.evaluator, joined());
            return true;
        }
    }
    if (run.stride > 1) {
        showCoarse();
        beginPass(1);
        return true;
    }
    return !show();
}

// The plot takes the twin's frame, image and rows at once, between two paints. False when
// their sizes differ: the window moved to a screen of another pixel density meanwhile.
bool LiveDrawing::putOnPlot()
{
    PlotArea *picture = window_.Picture1;
    const Run &run = *run_;
    // Ticked or unticked meanwhile, as the plot is.
    twin_->setGrid(picture->grid());
    if (twin_->image().size() != picture->image().size())
        return false;
    window_.plotTaken();
    PlotState frame = run.state;
    kurvo::skipOnFailure([&] { picture->Draw_Frame(frame, FrameForm::Ordinary); });
    picture->writableImage() = twin_->image();
    for (const DrawingReport &report : run.reports)
        picture->noteDrawing(run.input.rows, run.colours, report);
    picture->refresh();
    ++passesShown_;
    return true;
}

// The coarse pass on the plot while the exact one runs, without the marks, the status line
// and the state, which are the exact pass's.
void LiveDrawing::showCoarse()
{
    if (putOnPlot())
        redraws_.coarseShown();
}

// The exact pass on the plot, with all it says. False when it has to start again instead.
bool LiveDrawing::show()
{
    Run &run = *run_;
    if (!putOnPlot()) {
        start(run.input);
        return false;
    }
    lastExact_ = run.sampling;

    // What the drawing leaves in the state; the rest is the window's.
    PlotState &s = *window_.state;
    s.XMax = run.state.XMax;
    s.XMin = run.state.XMin;
    s.YMax = run.state.YMax;
    s.YMin = run.state.YMin;
    s.Divisions = run.state.Divisions;
    s.CurrentX = run.state.CurrentX;
    s.CurrentY = run.state.CurrentY;
    s.ExprIndex = run.state.ExprIndex;
    s.ErrorExpr = run.state.ErrorExpr;
    s.EvalError = run.state.EvalError;

    kurvo::skipOnFailure([&] { window_.Label3->hide(); });
    kurvo::skipOnFailure([&] {
        // A long description ends in an ellipsis rather than cut under the label beside it.
        QLabel *status = window_.Label1;
        status->setText(status->fontMetrics().elidedText(liveStatusText(run.failures), Qt::ElideRight,
                                                         status->contentsRect().width() - kStatusMargin));
    });
    markRows(run.failures);
    redraws_.finished();
    run_.reset();
    window_.exactShown();
    return true;
}

void LiveDrawing::markRows(const std::vector<RowFailure> &failures)
{
    const std::string separator = kurvo::ui::userDecimalSeparatorUtf8();
    for (std::size_t i = 0; i < window_.Text1.size(); ++i) {
        QString why;
        for (const RowFailure &f : failures) {
            if (f.rowNumber == static_cast<int>(i) + 1)
                why = failureMarkText(f, separator);
        }
        window_.Text1[i]->setFailureMark(why);
    }
}
