/*
 * Builds and runs the speed/accuracy dialog, one object reused across openings.
 * openSpeedAccuracyDialog creates it on first use, reselects the stored option and blocks in exec.
 * Apply writes the checked option and calls the callback before hiding; Cancel only hides. A close
 * through the close box sets closedByUser_, and the opener then deletes the dialog.
 */
#include "settings/frm_options.h"

#include "common/number_text.h"
#include "settings/accuracy_setting.h"
#include "settings/mdl_main.h"
#include "ui/failure_regimes.h"
#include "ui/look.h"
#include "ui/option_button.h"

#include <QCloseEvent>
#include <QGroupBox>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QPushButton>
#include <QScreen>

namespace kurvo::settings {

namespace {

// A QPointer turns null by itself when the dialog is deleted, so the next opening builds a new
// one.
QPointer<frmOptions> liveDialog;

QPushButton *makeButton(const QString &caption, const QString &name, const QRect &place, QWidget *parent)
{
    auto *button = new QPushButton(caption, parent);
    button->setObjectName(name);
    button->setGeometry(place);
    // With neither flag set, Return presses neither button, whether or not it has focus.
    button->setAutoDefault(false);
    button->setDefault(false);
    return button;
}

} // namespace

frmOptions::frmOptions(QWidget *parent)
    : QDialog(parent, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("frmOptions"));
    setWindowTitle(QStringLiteral("Kurvo - Speed/Accuracy"));
    setFont(ui::tahoma(8.25));
    setFixedSize(161, 183);

    Frame1 = new QGroupBox(QStringLiteral("Speed/Accuracy"), this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    Frame1->setGeometry(8, 8, 145, 137);

    struct Option {
        int index;
        const char *caption;
        QRect place;
    };
    const Option options[] = {
        {3, "&Slow/Very Accurate", QRect(8, 24, 121, 25)},
        {2, "&Quite Slow/Quite Accurate", QRect(8, 64, 105, 25)},
        {1, "Quite Fast/&Inaccurate", QRect(8, 104, 129, 25)},
    };
    for (const Option &option : options) {
        auto *button = new kurvo::ui::OptionButton(QString::fromLatin1(option.caption), Frame1);
        button->setObjectName(QStringLiteral("Option1(%1)").arg(option.index));
        button->setGeometry(option.place);
        // Slot 0 stays null, since each button sits at its own number from 1 to 3. They are listed
        // top to bottom as 3, 2, 1.
        options_[static_cast<std::size_t>(option.index)] = button;
    }

    Command2 = makeButton(QStringLiteral("&Apply"), QStringLiteral("Command2"), QRect(8, 152, 49, 25), this);
    Command1 = makeButton(QStringLiteral("&Cancel"), QStringLiteral("Command1"), QRect(104, 152, 49, 25), this);
    connect(Command2, &QPushButton::clicked, this, &frmOptions::Command2_Click);
    connect(Command1, &QPushButton::clicked, this, &frmOptions::Command1_Click);

    // The bottom option comes before the middle one.
    setTabOrder(Frame1, Option1(3));
    setTabOrder(Option1(3), Option1(1));
    setTabOrder(Option1(1), Option1(2));
    setTabOrder(Option1(2), Command2);
    setTabOrder(Command2, Command1);

    // Centres on the primary screen's free area. With 1920x1040 free, its centre (959,519) less
    // the dialog's (80,91) moves it to (879,428).
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

frmOptions *frmOptions::instance()
{
    return liveDialog.data();
}

void frmOptions::setUpdateSettings(std::function<void()> updateSettings)
{
    updateSettings_ = std::move(updateSettings);
}

QRadioButton *frmOptions::Option1(int index) const
{
    // at() throws for an index above 3, and index 0 gives the unused null slot.
    return options_.at(static_cast<std::size_t>(index));
}

void frmOptions::Form_Load()
{
    ui::guarded('K', [this] {
        const std::string stored = Read_Ini(kSettingsFileName, kAccuracySection, kAccuracyKey, kAccuracyDefault);
        // accuracyOption always returns 1 to 3, so a button is found. Checking it unchecks the
        // other two, which share Frame1.
        Option1(accuracyOption(stored, ui::userDecimalSeparatorUtf8()))->setChecked(true);
    });
}

void frmOptions::Command2_Click()
{
    ui::guarded('N', [this] {
        Frame1->setEnabled(false);
        for (const int index : {1, 2, 3}) {
            if (Option1(index)->isChecked()) {
                // Only the first checked option is written. With none checked nothing is stored,
                // yet the callback below still runs.
                Write_Ini(kAccuracySection, kAccuracyKey, int16ToText(static_cast<std::int16_t>(index)),
                          kSettingsFileName);
                break;
            }
        }
        Frame1->setEnabled(true);
        if (updateSettings_)
            updateSettings_();
        // Hiding ends exec without passing through closeEvent, so the dialog object survives.
        hide();
    });
}

void frmOptions::Command1_Click()
{
    hide();
}

void frmOptions::closeEvent(QCloseEvent *event)
{
    // Only a close that arrives while the dialog is shown, as from the close box, marks it for
    // deletion.
    closedByUser_ = isVisible();
    QDialog::closeEvent(event);
}

void frmOptions::keyPressEvent(QKeyEvent *event)
{
    // Neither button is the cancel button, so Escape leaves the dialog open.
    if (event->matches(QKeySequence::Cancel))
        return;
    QDialog::keyPressEvent(event);
}

void openSpeedAccuracyDialog(std::function<void()> updateSettings)
{
    if (!liveDialog)
        liveDialog = new frmOptions;
    frmOptions *dialog = liveDialog;
    // Cleared before each opening, so only this opening's close box leads to the delete below.
    dialog->closedByUser_ = false;
    dialog->setUpdateSettings(std::move(updateSettings));
    dialog->Form_Load();
    dialog->exec();
    if (dialog->closedByUser_)
        delete dialog;
}

} // namespace kurvo::settings
