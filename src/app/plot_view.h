#pragma once

#include "plot/expression_rows.h"
#include "plot/graph_drawing.h"
#include "ui/focus_keeper.h"

#include <QPointer>
#include <QWidget>

#include <array>
#include <string>

class PlotArea;
class QAction;
class QCheckBox;
class QLabel;

namespace kurvo::ui {
class ExpressionBox;
}

// Shows the evaluator's error event in its message box, titled "Kurvo", with the detail
// behind its button.
void showEvalErrorBox(const kurvo::plot::RowFailure &failure);

// The main window's side of a drawing: the controls frame and the busy label, the status
// line, the rows, the event pumping once a ticked row, the message box of a failing row,
// and a close of the window in the middle of a drawing.
class PlotView final : public kurvo::plot::DrawingWindow {
public:
    struct Controls {
        QWidget *Form1 = nullptr;
        QWidget *Frame1 = nullptr;
        QLabel *Label1 = nullptr; // status line
        QLabel *Label3 = nullptr; // scale hint
        PlotArea *Picture1 = nullptr;
        std::array<kurvo::ui::ExpressionBox *, kurvo::plot::kRowCount> Text1{};
        std::array<QCheckBox *, kurvo::plot::kRowCount> Check1{};
        // Set once the user has closed the main window; a drawing then stops.
        const bool *windowClosed = nullptr;
        // Copying and saving the plot, disabled with the controls frame.
        QList<QAction *> plotActions;
        // Checked: the points of each row are joined.
        QAction *mnuJoinPoints = nullptr;
    };

    explicit PlotView(const Controls &controls) : c_(controls) {}

    void showBusy() override;
    void showIdle() override;
    void hideScaleHint() override;
    void drawFrame(kurvo::plot::PlotState &state) override;
    bool rowTicked(int row) override;
    std::string rowText(int row) override;
    QColor rowTextColor(int row) override;
    kurvo::plot::Raster raster() override;
    bool joinPoints() override;
    void refreshPlot() override;
    void setStatus(const QString &text) override;
    bool letEventsRun() override;
    void onEvalError(const kurvo::plot::RowFailure &failure) override;
    void rowDrawing(int row, const std::string &text, QColor pointColor) override;

private:
    Controls c_;
    // The control that had the focus when the drawing started gets it back at the end.
    kurvo::ui::FocusKeeper frame1Focus_;
};
