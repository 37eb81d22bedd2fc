#pragma once

#include "plot/graph_renderer.h"
#include "plot/plot_controls.h"
#include "plot/plot_state.h"

#include <QWidget>

class QGroupBox;
class QToolButton;
class ScriptControl;

namespace kurvo::ui {
class CaptionButton;
class ClickablePicture;
} // namespace kurvo::ui

// The main window: the plot area, the controls frame, the status line, and the plot state.
class Form1 : public QWidget {
    Q_OBJECT
public:
    // Creates the window and runs its Load handler; the caller then shows it.
    explicit Form1(QWidget *parent = nullptr);
    ~Form1() override;

    // Reads the accuracy setting into the sampling step.
    void Update_Settings();

    const kurvo::plot::PlotState &plotState() const { return state_; }

public slots:
    void Command1_Click();
    void Command2_Click();
    void Command3_Click();
    void Command4_Click();
    void Combo1_Change();
    void Combo1_Click();
    void Check1_Click(int index);
    void Picture2_Click();
    void ScriptControl1_Error();
    void Form_MouseMove();
    void Label1_MouseMove();
    void Frame1_MouseMove();
    void Picture1_MouseMove(int button, int shift, float x, float y);

protected:
    void mouseMoveEvent(QMouseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void buildControls();
    void Form_Load();
    void Draw_Graphs();

    kurvo::plot::PlotState state_;
    kurvo::plot::PlotControls controls_;
    kurvo::plot::GraphRenderer renderer_{state_, controls_};

    QGroupBox *Frame1 = nullptr;
    kurvo::ui::CaptionButton *Command1 = nullptr;
    kurvo::ui::CaptionButton *Command4 = nullptr;
    QToolButton *Command2 = nullptr;
    QToolButton *Command3 = nullptr;
    kurvo::ui::ClickablePicture *Picture2 = nullptr;

    bool centred_ = false;
    bool windowClosed_ = false;
};
