#pragma once

#include "common/row_set.h"
#include "plot/expression_rows.h"
#include "plot/plot_state.h"

#include <QWidget>

#include <array>
#include <memory>

class LiveDrawing;
class PlotArea;
class PlotController;
class PlotView;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class ScriptControl;

namespace kurvo::ui {
class ExpressionBox;
} // namespace kurvo::ui

// The main window: the plot area, the controls frame, the status line, and the plot state.
// Its handlers read their controls, run the plot's rules and write the results back.
class Form1 : public QWidget {
    Q_OBJECT
public:
    // Creates the window and runs its Load handler; the caller then shows it.
    explicit Form1(QWidget *parent = nullptr);
    ~Form1() override;

    // Reads the accuracy setting into the sampling step.
    void Update_Settings();

    const kurvo::plot::PlotState &plotState() const { return state_; }
    const LiveDrawing &liveDrawing() const { return *live_; }

    // Opens a row file as Open Rows... does, for a file named on the command line.
    void openRowFile(const QString &file);

public slots:
    void Command1_Click();
    void Command2_Click();
    void Command3_Click();
    void Command4_Click();
    void Combo1_Change();
    void Combo1_Click();
    void Check1_Click(int index);
    void Picture2_Click();
    void Form_MouseMove();
    void Label1_MouseMove();
    void Frame1_MouseMove();
    void Picture1_MouseMove(int button, int shift, float x, float y);

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void buildControls();
    void buildFrame();
    void Form_Load();
    void Draw_Graphs();
    void Check_Scale();
    void zoom(int step);
    // The rows and the scale box as they stand, and typed in from a row file.
    kurvo::RowSet rowSet() const;
    void typeRows(const kurvo::RowSet &rows);

    kurvo::plot::PlotState state_;

    PlotArea *Picture1 = nullptr;
    QGroupBox *Frame1 = nullptr;
    QLabel *Label1 = nullptr; // status line
    QLabel *Label2 = nullptr; // co-ordinates read-out
    QLabel *Label3 = nullptr; // scale hint
    QComboBox *Combo1 = nullptr;
    std::array<kurvo::ui::ExpressionBox *, kurvo::kRowCount> Text1{};
    std::array<QCheckBox *, kurvo::kRowCount> Check1{};
    ScriptControl *ScriptControl1 = nullptr;
    // The wheel, the pointer and the context menu over the plot.
    PlotController *plotController_ = nullptr;
    std::unique_ptr<PlotView> view_;
    // Draw as You Type; gone before the evaluator it shares.
    std::unique_ptr<LiveDrawing> live_;

    bool drawing_ = false;
    bool windowClosed_ = false;
};
