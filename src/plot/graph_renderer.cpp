/*
 * Draws each ticked row's graph on the window's picture by driving the evaluator itself, and
 * handles the evaluator's error event. Draw_Graphs disables the controls frame, sets the bounds,
 * draws the frame and then, for each ticked row, resets the evaluator with x at XMax and hands the
 * row to drawRow. A failing call runs ScriptControl1_Error inside that call. The handler sets
 * EvalError, which ends both loops after the failing sample, and evaluatingRow_ tells it whether
 * the row's own text failed.
 */
#include "plot/graph_renderer.h"

#include "eval/script_control.h"
#include "plot/frame.h"
#include "ui/expression_box.h"
#include "ui/failure_regimes.h"
#include "ui/look.h"
#include "ui/message_box.h"
#include "ui/plot_surface.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QLabel>
#include <QPointer>

namespace kurvo::plot {

namespace {

// Shown after each row that ends; kAllDone is shown only when no row failed.
const QString kRowDone = QStringLiteral("Graph Complete, moving onto next...");
const QString kAllDone = QStringLiteral("Graph(s) Complete, READY...");

// Statements for the evaluator always write numbers with a point.
constexpr std::string_view kStatementSeparator = ".";

} // namespace

// rowNumber counts from 1: Draw_Graphs passes row + 1, so row 0 shows as expression 1.
QString rowStatusText(int rowNumber)
{
    return QStringLiteral("Rendering and Drawing Graph (Expression: %1)...").arg(rowNumber);
}

QString incompleteStatusText(int rowNumber)
{
    return QStringLiteral("Graph(s) Incomplete, due to an error in expression %1, READY...").arg(rowNumber);
}

// %1 appears twice, and one arg() call fills both.
QString evalErrorMessage(int rowNumber)
{
    return QStringLiteral("There was an error in expression %1. The graph of expression %1 may not be complete "
                          "or may be incorrect. Any proceeding expression's graphs will not have been drawn.")
        .arg(rowNumber);
}

GraphRenderer::GraphRenderer(PlotState &state, const PlotControls &controls) : state_(state), controls_(controls) {}

void GraphRenderer::Draw_Graphs()
{
    PlotState &s = state_;
    const PlotControls &c = controls_;
    ScriptControl &sc = *c.ScriptControl1;

    // Cleared first, because a flag left set would end the row loop before its first row.
    s.EvalError = false;
    // With Frame1 disabled, rows and ticks cannot be edited while processEvents runs between rows.
    c.Frame1->setEnabled(false);
    c.Label7->show();

    // From here on a failing step is skipped.
    ui::skipOnFailure([&] { c.Label3->hide(); });
    applyBoundsRule(s, c);
    ui::skipOnFailure([&] { Draw_Frame(s, c, FrameForm::Ordinary); });
    s.ExprIndex = 0;
    std::string stepStatement;
    ui::skipOnFailure([&] { stepStatement = "x = x - " + s.StepSize.toText(kStatementSeparator); });
    const QPointer<QWidget> form = c.Form1;

    while (s.ExprIndex <= kRowCount - 1 && !s.EvalError) {
        const int row = s.ExprIndex;
        if (ui::testOrPass([&] { return c.Check1[row]->checkState() == Qt::Checked; })) {
            s.CurrentX = s.XMax;
            ui::skipOnFailure([&] { c.Label1->setText(rowStatusText(row + 1)); });
            // Lets the status text paint and a close arrive; the checks below run before the
            // evaluator is touched again.
            QCoreApplication::processEvents();
            // The user may have closed the window meanwhile: stop at once, and leave a
            // window that still exists idle.
            if (!form)
                return;
            if (c.windowClosed && *c.windowClosed) {
                c.Label7->hide();
                c.Frame1->setEnabled(true);
                return;
            }
            // Each row starts on a fresh evaluator whose x is XMax, the same as CurrentX, so the
            // first sample is at the right edge.
            ui::skipOnFailure([&] { sc.Reset(); });
            ui::skipOnFailure([&] { sc.setLanguage(QStringLiteral("VBScript")); });
            ui::skipOnFailure([&] { sc.ExecuteStatement(std::string_view("Dim x")); });
            ui::skipOnFailure([&] { sc.ExecuteStatement("x = " + s.XMax.toText(kStatementSeparator)); });
            drawRow(row, stepStatement);
            ui::skipOnFailure([&] { c.Label1->setText(kRowDone); });
        }
        ++s.ExprIndex;
    }

    c.Picture1->refresh();
    // The error handler has already shown the message; the flag is cleared here so the next
    // drawing starts clean.
    if (s.EvalError) {
        s.EvalError = false;
        ui::skipOnFailure([&] { c.Label1->setText(incompleteStatusText(s.ErrorExpr)); });
        c.Label7->hide();
        c.Frame1->setEnabled(true);
        return;
    }
    ui::skipOnFailure([&] { c.Label1->setText(kAllDone); });
    c.Label7->hide();
    c.Frame1->setEnabled(true);
}

void GraphRenderer::drawRow(int row, std::string_view stepStatement)
{
    PlotState &s = state_;
    const PlotControls &c = controls_;
    ScriptControl &sc = *c.ScriptControl1;

    // No event runs inside the sample loop, so the row's text and colour stay as read here.
    std::string text;
    ui::skipOnFailure([&] { text = c.Text1[row]->text().toStdString(); });
    // The colour is read once, like the text above.
    const auto points = c.Picture1->pointWriter(c.Text1[row]->foreColor());
    const double yMax = s.YMax.toDouble();
    const double yMin = s.YMin.toDouble();

    // For example, XMax 10, XMin -10 and StepSize 0.5 give 41 samples, from 10 down to -10; both
    // ends are drawn because the test is >=.
    while (s.CurrentX >= s.XMin && !s.EvalError) {
        // A failed evaluation draws no point: the old value belongs to another sample.
        bool evaluated = false;
        // True only around EvalValue, so the handler adds a column when the row's text failed, not
        // when the step statement did.
        evaluatingRow_ = true;
        ui::skipOnFailure([&] {
            s.CurrentY = sc.EvalValue(text);
            evaluated = true;
        });
        evaluatingRow_ = false;
        // Only numbers are drawn; Empty counts as 0 and Booleans as -1 and 0.
        if (evaluated && (s.CurrentY.isNumeric() || s.CurrentY.isEmpty())) {
            const double y = s.CurrentY.toDouble();
            // Values equal to YMax or YMin count as inside.
            if (!(y > yMax || y < yMin))
                points.point(s.CurrentX.toSingle(), static_cast<float>(y));
        }
        // The evaluator's x and CurrentX go down separately: the statement subtracts inside the
        // evaluator, and CurrentX, which places the points, uses FixedPoint subtraction.
        ui::skipOnFailure([&] { sc.ExecuteStatement(stepStatement); });
        ui::skipOnFailure([&] { s.CurrentX = s.CurrentX - s.StepSize; });
    }
    c.Picture1->refresh();
}

void GraphRenderer::ScriptControl1_Error()
{
    PlotState &s = state_;
    const PlotControls &c = controls_;
    ScriptControl &sc = *c.ScriptControl1;

    s.EvalError = true;
    // ErrorExpr counts from 1: ExprIndex 2 reports expression 3.
    s.ErrorExpr = static_cast<std::int16_t>(s.ExprIndex + 1);

    // The user's decimal separator is used here, unlike the statements, which always use a point.
    const QString x = QString::fromStdString(s.CurrentX.toText(ui::userDecimalSeparatorUtf8()));
    QString detail = sc.errorDescription();
    if (evaluatingRow_)
        detail += QStringLiteral(" (column %1 of the expression)").arg(sc.errorColumn());
    detail += QStringLiteral(", at x = %1").arg(x);
    ui::MsgBox(evalErrorMessage(s.ErrorExpr), ui::vbInformation, ui::kAppTitle, detail);

    // The handler restores the controls itself, and Draw_Graphs does so again once its loops end.
    c.Label1->setText(incompleteStatusText(s.ErrorExpr));
    c.Label7->hide();
    c.Frame1->setEnabled(true);
}

} // namespace kurvo::plot
