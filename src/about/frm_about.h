#pragma once

#include <QDialog>

class QLabel;
class QPushButton;

namespace kurvo::about {

// The about box: the title, version and notices, and a button that starts the system's
// information tool. A single instance, created on first use: OK (Enter, Esc) hides it,
// the title bar's close box destroys it.
class frmAbout : public QDialog {
    Q_OBJECT
public:
    // The live box, or nullptr before the first opening and after the close box.
    static frmAbout *instance();

    // Shows the box modally with no owner, creating it first when there is none, and
    // returns once it is hidden or closed.
    static void showModal();

    // A label's text as composed, carriage returns and all; the label shows it with line
    // breaks instead.
    static QString caption(const QLabel *label);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    frmAbout();
    void load();

    QLabel *lblTitle_;
    QLabel *lblVersion_;
    QLabel *lblDescription_;
    QLabel *lblDisclaimer_;
    QPushButton *cmdOK_;
    bool closedByUser_ = false;
};

// The Click handler of the main window's Picture2: opens the about box. A failure shows
// the fatal error report with code J.
void showAbout();

} // namespace kurvo::about
