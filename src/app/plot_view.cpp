#include "app/plot_view.h"

#include "app/plot_area.h"
#include "ui/expression_box.h"
#include "ui/look.h"
#include "ui/message_box.h"

#include <QAction>
#include <QCheckBox>
#include <QCoreApplication>
#include <QLabel>

using namespace kurvo::plot;
namespace ui = kurvo::ui;

void showEvalErrorBox(const RowFailure &failure)
{
    ui::MsgBox(evalErrorMessage(failure.row), ui::vbInformation, ui::kAppTitle,
               evalErrorDetail(failure, ui::userDecimalSeparatorUtf8()));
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

void PlotView::hideScaleHint()
{
    c_.Label3->hide();
}

void PlotView::drawFrame(PlotState &state)
{
    c_.Picture1->Draw_Frame(state, FrameForm::Ordinary);
}

bool PlotView::rowTicked(int row)
{
    return c_.Check1.at(static_cast<std::size_t>(row))->checkState() == Qt::Checked;
}

void PlotView::setStatus(const QString &text)
{
    c_.Label1->setText(text);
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

std::string PlotView::rowText(int row)
{
    return c_.Text1.at(static_cast<std::size_t>(row))->text().toStdString();
}

QColor PlotView::rowTextColor(int row)
{
    return c_.Text1.at(static_cast<std::size_t>(row))->foreColor();
}

Raster PlotView::raster()
{
    return c_.Picture1->raster();
}

bool PlotView::joinPoints()
{
    return c_.mnuJoinPoints && c_.mnuJoinPoints->isChecked();
}

void PlotView::refreshPlot()
{
    c_.Picture1->refresh();
}

void PlotView::onEvalError(const RowFailure &failure)
{
    // The failing row's points so far are only in the retained image: the message is read
    // beside them.
    c_.Picture1->refreshNow();
    c_.Picture1->noteRowFailed(failure.row);
    showEvalErrorBox(failure);
}

void PlotView::rowDrawing(int row, const std::string &text, QColor pointColor)
{
    c_.Picture1->noteRowDrawing(row, text, pointColor);
}
