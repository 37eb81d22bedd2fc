/*
 * Builds the about box by hand at fixed pixel positions, fills its labels with composed text, and
 * keeps one live instance behind a guarded pointer. showModal creates the box when there is none
 * and runs it modally. It deletes the box only when the title bar's close was accepted. OK and Esc
 * only hide it, so the next opening reuses the same widgets. Each label keeps its composed
 * caption, carriage returns included, in a property that caption() reads back, while the label
 * itself shows the display form.
 */
#include "frm_about.h"

#include "sys_info.h"
#include "ui/failure_regimes.h"
#include "ui/fatal_report.h"
#include "ui/look.h"
#include "ui/message_box.h"

#include "kurvo/identity.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QStringList>

namespace kurvo::about {

namespace {

// QPointer clears itself when the box is deleted, so instance() gives nullptr after the close box
// and showModal knows to build a new one.
QPointer<frmAbout> liveBox;

const char *const kCaptionProperty = "caption";
// Two carriage returns between paragraphs, which shows as one blank line between them.
const QString kParagraphBreak = QStringLiteral("\r\r");

// With black set, the text colour is forced to black; the other labels keep the inherited window
// text colour.
QLabel *addLabel(QWidget *parent, const char *name, const QRect &geometry, bool black)
{
    auto *label = new QLabel(parent);
    label->setObjectName(QLatin1String(name));
    label->setGeometry(geometry);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    if (black) {
        QPalette palette = label->palette();
        palette.setColor(QPalette::WindowText, Qt::black);
        label->setPalette(palette);
    }
    return label;
}

// Keeps the text as composed and shows each carriage return as a line break.
void setCaption(QLabel *label, const QString &text)
{
    label->setProperty(kCaptionProperty, text);
    label->setText(ui::displayText(text));
}

// A widget one or two pixels high, filled with a solid colour, serves as a drawn line; without
// auto-fill the palette colour would not be painted.
void addLine(QWidget *parent, const char *name, const QRect &geometry, const QColor &color)
{
    auto *line = new QWidget(parent);
    line->setObjectName(QLatin1String(name));
    line->setGeometry(geometry);
    QPalette palette = line->palette();
    palette.setColor(QPalette::Window, color);
    line->setPalette(palette);
    line->setAutoFillBackground(true);
}

// Every button sits on the same bottom row at y 376 with size 84 by 23; only the left edge
// differs.
QPushButton *addButton(QWidget *parent, const char *name, const QString &text, int left)
{
    auto *button = new QPushButton(text, parent);
    button->setObjectName(QLatin1String(name));
    button->setGeometry(left, 376, 84, 23);
    return button;
}

} // namespace

// No parent, so the box is a top-level window; the hints leave it a title, system menu and close
// box, with a fixed size.
frmAbout::frmAbout()
    : QDialog(nullptr,
              Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                  | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("frmAbout"));
    setFixedSize(382, 407);
    setFont(ui::tahoma(8.25));
    setWindowIcon(ui::windowIcon());

    auto *picIcon = new QLabel(this);
    picIcon->setObjectName(QStringLiteral("picIcon"));
    picIcon->setFrameStyle(QFrame::WinPanel | QFrame::Sunken);
    picIcon->setPixmap(ui::bannerPixmap());
    picIcon->setGeometry(8, 8, 154, 44);
    // Tab focus lets the picture take its place in the tab order set below.
    picIcon->setFocusPolicy(Qt::TabFocus);

    lblTitle_ = addLabel(this, "lblTitle", QRect(192, 16, 195, 32), true);
    lblTitle_->setFont(ui::tahoma(12, true));
    lblVersion_ = addLabel(this, "lblVersion", QRect(6, 52, 371, 15), false);
    // Eight lines high: the two fixed paragraphs take seven lines at this font and width,
    // and the contact sentence one more, which a label of 78 pixels would cut off.
    lblDescription_ = addLabel(this, "lblDescription", QRect(8, 75, 371, 86), true);

    // Etched separator: a grey line with a white one just below it.
    addLine(this, "Line1(1)", QRect(6, 163, 371, 1), QColor(0x80, 0x80, 0x80));
    addLine(this, "Line1(0)", QRect(7, 164, 370, 2), QColor(0xFF, 0xFF, 0xFF));

    lblDisclaimer_ = addLabel(this, "lblDisclaimer", QRect(8, 175, 362, 194), true);

    cmdOK_ = addButton(this, "cmdOK", QStringLiteral("OK"), 8);
    // Enter clicks OK.
    cmdOK_->setDefault(true);
    auto *cmdSysInfo = addButton(this, "cmdSysInfo", QStringLiteral("&System Info..."), 288);

    setTabOrder(cmdOK_, picIcon);
    setTabOrder(picIcon, cmdSysInfo);
    cmdOK_->setFocus();

    // Hiding sends no close event, so closedByUser_ stays false and showModal keeps the box for
    // the next opening.
    connect(cmdOK_, &QPushButton::clicked, this, &QWidget::hide);
    connect(cmdSysInfo, &QPushButton::clicked, this, [] { StartSysInfo(); });

    // Centres the box on the primary screen's free area; with no screen it stays where Qt places
    // it.
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());

    // Runs last because it writes into the labels created above.
    load();
}

void frmAbout::load()
{
    setWindowTitle(QStringLiteral("About ") + ui::kAppTitle);
    const QString author = QString::fromUtf8(identity::kAuthor);
    setCaption(lblVersion_, QStringLiteral("Version: ") + ui::versionText());
    setCaption(lblTitle_, ui::kAppTitle);
    setCaption(lblDescription_,
               QStringList{
                   QStringLiteral("A piece of software designed for plotting graphs and then "
                                  "making comparisons between the graphs. Up to eight graphs "
                                  "can be plotted at the same time."),
                   QStringLiteral("An example of the types of graphs possible: y = (x * x), or "
                                  "y = 2 * x or y = Sin(x) etc......"),
                   // One line at the label's width.
                   QStringLiteral("E-mail problems, suggestions or queries to ") + author + QStringLiteral(" at ")
                       + QString::fromUtf8(identity::kMaintainerContact) + QLatin1Char('.'),
               }
                   .join(kParagraphBreak));
    setCaption(lblDisclaimer_,
               QStringList{
                   QStringLiteral("Warning: this program is protected by copyright law."),
                   QStringLiteral("Copyright (C) ") + author + QStringLiteral(". All rights reserved."),
                   QStringLiteral("The expressions are evaluated by Kurvo's own built-in "
                                  "evaluator for VBScript expressions; Kurvo uses no "
                                  "third-party script component."),
                   QStringLiteral("You may give copies of Kurvo to others, as long as the "
                                  "program is passed on complete and unchanged, together "
                                  "with this notice, and nothing is charged for it."),
                   QStringLiteral("Kurvo is free of charge."),
               }
                   .join(kParagraphBreak));
}

frmAbout *frmAbout::instance()
{
    return liveBox.data();
}

void frmAbout::showModal()
{
    // A box that was only hidden is reused as it stands.
    if (!liveBox)
        liveBox = new frmAbout;
    frmAbout *box = liveBox.data();
    // Blocks until the box is hidden or closed.
    box->exec();
    // Only an accepted close sets the flag; after the delete, liveBox becomes null by itself.
    if (box->closedByUser_)
        delete box;
}

QString frmAbout::caption(const QLabel *label)
{
    return label->property(kCaptionProperty).toString();
}

void frmAbout::keyPressEvent(QKeyEvent *event)
{
    // OK is the cancel button too.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        // Esc goes through OK's click so it takes exactly OK's path and only hides the box. Esc
        // with any modifier falls through to QDialog.
        cmdOK_->click();
        return;
    }
    QDialog::keyPressEvent(event);
}

void frmAbout::closeEvent(QCloseEvent *event)
{
    // The base handler decides whether the close is accepted; only an accepted close marks the box
    // for deletion.
    QDialog::closeEvent(event);
    if (event->isAccepted())
        closedByUser_ = true;
}

void showAbout()
{
    ui::guarded('J', [] { frmAbout::showModal(); });
}

} // namespace kurvo::about
