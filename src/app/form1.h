#pragma once

#include "common/row_set.h"
#include "plot/expression_rows.h"
#include "plot/plot_state.h"
#include "plot/wheel_zoom.h"
#include "ui/dialog_folder.h"

#include <QWidget>

#include <array>
#include <memory>

class PlotArea;
class PlotView;
class QAction;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QMenu;
class QToolButton;
class RowFilesMenu;
class ScriptControl;
class ValuesAtPointer;

namespace kurvo::ui {
class CaptionButton;
class ClickablePicture;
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
    void mnuCopyPlot_Click();
    void mnuSavePlotAs_Click();
    void mnuShowValues_Click(bool on);
    void mnuCopyValues_Click();
    void mnuTableOfValues_Click();
    void mnuLegendInCopies_Click(bool on);
    void mnuJoinPoints_Click(bool on);
    void mnuGrid_Click(bool on);

protected:
    void mouseMoveEvent(QMouseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void buildControls();
    void buildPlotMenu();
    void addValuesItems();
    void readShowValues();
    void showValuesAt(float x, float y);
    void buildLegendItem();
    void addDrawingChoices();
    void Form_Load();
    void Draw_Graphs();
    void Check_Scale();
    void zoom(int step);
    void zoomNotches(int notches);
    // The rows and the scale box as they stand, and typed in from a row file.
    kurvo::RowSet rowSet() const;
    void typeRows(const kurvo::RowSet &rows);

    kurvo::plot::PlotState state_;

    PlotArea *Picture1 = nullptr;
    QGroupBox *Frame1 = nullptr;
    QLabel *Label1 = nullptr; // status line
    QLabel *Label2 = nullptr; // co-ordinates read-out
    QLabel *Label3 = nullptr; // scale hint
    kurvo::ui::CaptionButton *Command1 = nullptr;
    kurvo::ui::CaptionButton *Command4 = nullptr;
    QComboBox *Combo1 = nullptr;
    QToolButton *Command2 = nullptr;
    QToolButton *Command3 = nullptr;
    std::array<kurvo::ui::ExpressionBox *, kurvo::kRowCount> Text1{};
    std::array<QCheckBox *, kurvo::kRowCount> Check1{};
    kurvo::ui::ClickablePicture *Picture2 = nullptr;
    ScriptControl *ScriptControl1 = nullptr;
    // The plot's context menu and its shortcuts.
    QMenu *mnuPlot = nullptr;
    QAction *mnuCopyPlot = nullptr;
    QAction *mnuSavePlotAs = nullptr;
    QAction *mnuShowValues = nullptr;
    QAction *mnuCopyValues = nullptr;
    QAction *mnuTableOfValues = nullptr;
    // The values at the pointer; Show Values is read from the choices when first needed.
    ValuesAtPointer *valuesAtPointer_ = nullptr;
    bool showValuesRead_ = false;
    QAction *mnuLegendInCopies = nullptr;
    QAction *mnuJoinPoints = nullptr;
    QAction *mnuGrid = nullptr;
    RowFilesMenu *rowFiles_ = nullptr;
    // The wheel's and the zoom keys' notches, and whether a drawing runs, when they wait.
    kurvo::plot::WheelZoom wheelZoom_;
    bool drawing_ = false;
    bool drawn_ = false; // a drawing has run since the start
    // Where Save Plot As starts: the pictures folder, then where the plot was last saved.
    kurvo::ui::DialogFolder plotFolder_{QStandardPaths::PicturesLocation};
    std::unique_ptr<PlotView> view_;

    bool centred_ = false;
    bool windowClosed_ = false;
};
