#pragma once

#include <QDialog>
#include <array>
#include <functional>

class QGroupBox;
class QPushButton;
class QRadioButton;

namespace kurvo::settings {

// The speed/accuracy dialog: one option button for each accuracy, Apply and Cancel.
// Apply and Cancel only hide it, so it keeps its selection; its close box destroys it.
class frmOptions : public QDialog {
    Q_OBJECT
public:
    explicit frmOptions(QWidget *parent = nullptr);

    // The single dialog the openings use, from its first opening until its close box;
    // nullptr before and after.
    static frmOptions *instance();

    // The Load handler: reads the stored accuracy and selects its option (code "K").
    void Form_Load();

    // What Apply calls after writing the setting: the main window's Update_Settings.
    void setUpdateSettings(std::function<void()> updateSettings);

    // Option1(1) to Option1(3).
    QRadioButton *Option1(int index) const;

protected:
    void closeEvent(QCloseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    friend void openSpeedAccuracyDialog(std::function<void()> updateSettings);

    void Command2_Click();
    void Command1_Click();

    QGroupBox *Frame1 = nullptr;
    std::array<QRadioButton *, 4> options_{};
    QPushButton *Command2 = nullptr;
    QPushButton *Command1 = nullptr;
    std::function<void()> updateSettings_;
    bool closedByUser_ = false;
};

// The main window's Command4 Click: opens the dialog modally, with no owner, with the stored
// choice selected, and returns when it is hidden or closed. Apply calls updateSettings.
void openSpeedAccuracyDialog(std::function<void()> updateSettings);

} // namespace kurvo::settings
