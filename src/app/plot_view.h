#pragma once

#include "common/row_set.h"
#include "plot/expression_rows.h"
#include "plot/graph_drawing.h"
#include "ui/focus_keeper.h"

#include <QList>

class PlotArea;
class QAction;
class QLabel;
class QWidget;
class ScriptControl;

// The colours of the rows' points as the expression boxes write their texts now.
kurvo::plot::RowColours boxRowColours();

// Shows the evaluator's error event in its message box, titled "Kurvo", with the detail
// behind its button.
void showEvalErrorBox(const kurvo::plot::RowFailure &failure);

// The main window's side of a drawing: it drives the drawing's steps and shows, between them,
// the controls frame and the busy label, the status line, the event pumping once a ticked
// row, the message box of a failing row beside its points so far, and a close of the window
// in the middle of a drawing.
class PlotView final {
public:
    struct Controls {
        QWidget *Form1 = nullptr;
        QWidget *Frame1 = nullptr;
        QLabel *Label1 = nullptr; // status line
        QLabel *Label3 = nullptr; // scale hint
        PlotArea *Picture1 = nullptr;
        // Set once the user has closed the main window; a drawing then stops.
        const bool *windowClosed = nullptr;
        // Copying and saving the plot, disabled with the controls frame.
        QList<QAction *> plotActions;
    };

    explicit PlotView(const Controls &controls) : c_(controls) {}

    // Draw_Graphs for the rows as read at its start, their points joined or not. Returns at
    // the drawing's end, or at once when the user closed the window while events ran.
    void draw(const kurvo::RowSet &rows, bool joinPoints, kurvo::plot::PlotState &state, ScriptControl &evaluator);

private:
    void showBusy();
    void showIdle();
    void setStatus(const QString &text);
    // False when the user closed the window meanwhile.
    bool letEventsRun();
    // The evaluator's error event, after the failing row's sampling.
    void showFailure(const kurvo::plot::RowFailure &failure);

    Controls c_;
    // The control that had the focus when the drawing started gets it back at the end.
    kurvo::ui::FocusKeeper frame1Focus_;
};
