#include "app/plot_view.h"

#include "app/plot_area.h"
#include "common/step_skipping.h"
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

void PlotView::Draw_Frame(PlotState &state)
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

void PlotView::drawRow(int row, GraphSampler &sampler)
{
    // No event runs inside the sample loop, so the row's text and colour stay as read here.
    const ui::ExpressionBox *box = c_.Text1.at(static_cast<std::size_t>(row));
    std::string text;
    kurvo::skipOnFailure([&] { text = box->text().toStdString(); });
    c_.Picture1->drawRow(sampler, text, pointColor(row, box->foreColor()));
}

void PlotView::showEvalError(const RowFailure &failure)
{
    // The failing row's points so far are only in the retained image: the message is read
    // beside them.
    c_.Picture1->refreshNow();
    showEvalErrorBox(failure);
}
