#include "app/plot_view.h"

#include "app/plot_area.h"
#include "common/step_skipping.h"
#include "eval/script_control.h"
#include "ui/expression_box.h"
#include "ui/look.h"
#include "ui/message_box.h"

#include <QAction>
#include <QCoreApplication>
#include <QLabel>
#include <QPointer>

using namespace kurvo::plot;
namespace ui = kurvo::ui;

kurvo::plot::RowColours boxRowColours()
{
    // An invalid colour is the desktop's text colour, as row 0's box writes in it.
    return rowColours(ui::ExpressionBox::foreColorFor(QColor()));
}

void showEvalErrorBox(const RowFailure &failure)
{
    ui::MsgBox(evalErrorMessage(failure.rowNumber), ui::vbInformation, ui::kAppTitle,
               evalErrorDetail(failure, ui::userDecimalSeparatorUtf8()));
}

void PlotView::draw(const kurvo::RowSet &rows, bool joinPoints, PlotState &state, ScriptControl &evaluator)
{
    showBusy();
    // From here on a failing step is skipped.
    kurvo::skipOnFailure([&] { c_.Label3->hide(); });
    const RowColours colours = boxRowColours();
    DrawingRun run(rows, colours, state, evaluator, joinPoints);
    kurvo::skipOnFailure([&] { c_.Picture1->Draw_Frame(state, FrameForm::Ordinary); });
    while (const std::optional<DrawingStep> step = run.next(c_.Picture1->raster())) {
        if (step->kind == DrawingStep::Kind::RowBegins) {
            setStatus(rowStatusText(step->row + 1));
            // The user closed the window meanwhile: nothing more to do or to show.
            if (!letEventsRun())
                return;
            continue;
        }
        if (step->kind == DrawingStep::Kind::RowGoesOn) {
            if (!letEventsRun())
                return;
            continue;
        }
        if (step->failure)
            showFailure(*step->failure);
        c_.Picture1->refresh();
        setStatus(rowDoneStatusText());
    }
    const DrawingReport &report = run.report();
    c_.Picture1->noteDrawing(rows, colours, report);
    setStatus(report.failure ? incompleteStatusText(state.ErrorExpr) : completeStatusText());
    showIdle();
}

void PlotView::showBusy()
{
    frame1Focus_.disable(c_.Frame1);
    for (QAction *action : c_.plotActions)
        action->setEnabled(false);
    c_.Picture1->Label7()->show();
}

void PlotView::showIdle()
{
    c_.Picture1->Label7()->hide();
    for (QAction *action : c_.plotActions)
        action->setEnabled(true);
    frame1Focus_.enable(c_.Frame1);
}

void PlotView::setStatus(const QString &text)
{
    kurvo::skipOnFailure([&] { c_.Label1->setText(text); });
}

bool PlotView::letEventsRun()
{
    const QPointer<QWidget> form = c_.Form1;
    QCoreApplication::processEvents();
    // The user may have closed the window meanwhile: stop at once, and leave a window that
    // still exists idle.
    if (!form)
        return false;
    if (*c_.windowClosed) {
        showIdle();
        return false;
    }
    return true;
}

void PlotView::showFailure(const RowFailure &failure)
{
    // The failing row's points so far are only in the retained image: the message is read
    // beside them.
    c_.Picture1->refreshNow();
    showEvalErrorBox(failure);
    setStatus(incompleteStatusText(failure.rowNumber));
    showIdle();
}
