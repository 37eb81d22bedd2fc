// moc cannot parse the C++20 standard headers these bring in, and needs none of them.
#ifndef Q_MOC_RUN
#include "common/fixed_point.h"
#include "settings/accuracy_setting.h"
#include "test_folder.h"
#include "ui/fatal_report.h"
#include "ui/look.h"
#endif
#include "settings/frm_options.h"

#include <QGroupBox>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTimer>
#include <QtTest>

#include <functional>

using kurvo::settings::frmOptions;
using kurvo::settings::testing::readBytes;
using kurvo::settings::testing::TestFolder;
using kurvo::settings::testing::writeBytes;

namespace {

// Stands for a missing file in the data rows. fileBytes returns it for an absent file, and
// storeFile writes nothing for it, so a no file row compares equal before and after.
const QByteArray kNoFile = "<no file>";

QByteArray fileBytes(const std::filesystem::path &file)
{
    if (!std::filesystem::exists(file))
        return kNoFile;
    return QByteArray::fromStdString(readBytes(file));
}

void storeFile(const std::filesystem::path &file, const QByteArray &bytes)
{
    if (bytes != kNoFile)
        writeBytes(file, bytes.toStdString());
}

// Collects every checked option from 1 to 3. A comparison against a single-element list also
// catches none or two being checked.
QList<int> selectedOptions(const frmOptions &dialog)
{
    QList<int> selected;
    for (int index = 1; index <= 3; ++index) {
        if (dialog.Option1(index)->isChecked())
            selected.append(index);
    }
    return selected;
}

} // namespace

// Tests the speed/accuracy dialog: its layout, the option it selects on opening, what Apply,
// Cancel, Escape and the close box do, and whether its instance survives.
class FrmOptionsTest : public QObject {
    Q_OBJECT

private slots:
    // XDG_CONFIG_HOME is set once for the whole class, so every test shares config_. init clears
    // the file between tests instead.
    void initTestCase();
    // Removing the file makes each data row start from what it stores itself. updateCalls_ is
    // reset so each test counts only its own Applies.
    void init();
    void layout();
    void openingSelectsTheStoredChoice_data();
    void openingSelectsTheStoredChoice();
    void applyWritesAndChangesTheStepAtOnce();
    void applyStoresTheSelectedChoice_data();
    void applyStoresTheSelectedChoice();
    void cancelAbandonsTheChoice();
    void closeBoxDestroysTheDialog();

private:
    // Opens the dialog as the accuracy button does and, once it shows, hands it to answer,
    // which ends the opening by hiding or closing it.
    void openAndAnswer(const std::function<void(frmOptions &)> &answer);

    std::filesystem::path settingsFile() const { return config_ / "kurvo.ini"; }

    TestFolder config_;
    // Counts calls of the update callback passed to openSpeedAccuracyDialog; in these tests only
    // Apply raises it.
    int updateCalls_ = 0;
    // Receives the step that applyAccuracySetting derives from the stored accuracy.
    kurvo::FixedPoint step_;
};

void FrmOptionsTest::initTestCase()
{
    qputenv("XDG_CONFIG_HOME", QByteArray::fromStdString(config_.path().string()));
    // A fatal report becomes a warning in the test log.
    kurvo::ui::setFatalReportHandler([](const QString &message) { qWarning("%s", qPrintable(message)); });
}

void FrmOptionsTest::init()
{
    std::filesystem::remove(settingsFile());
    updateCalls_ = 0;
}

void FrmOptionsTest::openAndAnswer(const std::function<void(frmOptions &)> &answer)
{
    bool shown = false;
    bool leftOpen = false;
    // The zero-delay timer fires once the event loop runs during the opening. If the dialog is not
    // up and visible at that moment, the callback returns without retrying and shown stays false.
    QTimer::singleShot(0, [&] {
        frmOptions *dialog = frmOptions::instance();
        if (!dialog || !dialog->isVisible())
            return;
        shown = true;
        answer(*dialog);
        // An answer that failed half-way must not leave the opening waiting for ever.
        if (frmOptions::instance() == dialog && dialog->isVisible()) {
            leftOpen = true;
            dialog->hide();
        }
    });
    // Returns only after the answer has hidden or closed the dialog. Its callback counts the
    // update and re-reads the accuracy into step_.
    kurvo::settings::openSpeedAccuracyDialog([this] {
        ++updateCalls_;
        kurvo::settings::applyAccuracySetting(step_);
    });
    QVERIFY(shown);
    QVERIFY(!leftOpen);
}

void FrmOptionsTest::layout()
{
    // Built directly, not through instance, so this test does not touch the shared instance.
    frmOptions dialog;
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Kurvo - Speed/Accuracy"));
    QCOMPARE(dialog.windowType(), Qt::Tool);
    const Qt::WindowFlags flags = dialog.windowFlags();
    QVERIFY(flags.testFlag(Qt::WindowCloseButtonHint));
    QVERIFY(!flags.testFlag(Qt::WindowMinimizeButtonHint));
    QVERIFY(!flags.testFlag(Qt::WindowMaximizeButtonHint));
    QVERIFY(!flags.testFlag(Qt::WindowContextHelpButtonHint));
    QCOMPARE(dialog.minimumSize(), QSize(161, 183));
    QCOMPARE(dialog.maximumSize(), QSize(161, 183));
    QCOMPARE(dialog.font(), kurvo::ui::tahoma(8.25));
    // The dialog is centred on the screen's available area.
    QCOMPARE(dialog.geometry().center(), dialog.screen()->availableGeometry().center());

    struct Control {
        const char *name;
        const char *parent;
        QString caption;
        QRect place;
    };
    // Each entry gives the control's object name, its parent's object name, its caption with its &
    // mnemonic, and its geometry in parent coordinates.
    const Control controls[] = {
        {"Frame1", "frmOptions", "Speed/Accuracy", QRect(8, 8, 145, 137)},
        {"Option1(3)", "Frame1", "&Slow/Very Accurate", QRect(8, 24, 121, 25)},
        {"Option1(2)", "Frame1", "&Quite Slow/Quite Accurate", QRect(8, 64, 105, 25)},
        {"Option1(1)", "Frame1", "Quite Fast/&Inaccurate", QRect(8, 104, 129, 25)},
        {"Command2", "frmOptions", "&Apply", QRect(8, 152, 49, 25)},
        {"Command1", "frmOptions", "&Cancel", QRect(104, 152, 49, 25)},
    };
    for (const Control &control : controls) {
        const auto *widget = dialog.findChild<QWidget *>(control.name);
        QVERIFY2(widget, control.name);
        QCOMPARE(widget->parentWidget()->objectName(), QString::fromLatin1(control.parent));
        QCOMPARE(widget->geometry(), control.place);
        if (const auto *frame = qobject_cast<const QGroupBox *>(widget))
            QCOMPARE(frame->title(), control.caption);
        else
            QCOMPARE(qobject_cast<const QAbstractButton *>(widget)->text(), control.caption);
        // Neither push button is default or auto-default.
        if (const auto *button = qobject_cast<const QPushButton *>(widget)) {
            QVERIFY(!button->isDefault());
            QVERIFY(!button->autoDefault());
        }
    }
    // Option1 maps its index to the control carrying that index in its object name.
    QCOMPARE(dialog.Option1(3)->objectName(), QStringLiteral("Option1(3)"));
    QCOMPARE(dialog.Option1(1)->objectName(), QStringLiteral("Option1(1)"));

    QStringList tabOrder;
    // Walks the focus chain from the dialog until it comes back to the dialog.
    for (QWidget *w = dialog.nextInFocusChain(); w != &dialog; w = w->nextInFocusChain())
        tabOrder << w->objectName();
    // The tab order runs from option 3 to option 1 and then option 2, which is not their
    // top-to-bottom order.
    QCOMPARE(tabOrder, QStringList({"Frame1", "Option1(3)", "Option1(1)", "Option1(2)", "Command2", "Command1"}));
}

// Option 3 is the fallback for anything that is not 1 to 3: no file, no key, empty, not a number,
// 0, 4, and 40000, which does not fit in 16 bits. A leading zero still parses, so 02 selects 2.
void FrmOptionsTest::openingSelectsTheStoredChoice_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<int>("option");
    const auto stored = [](const QByteArray &value) { return "[GRAPH DRAWING]\nAccuracy=" + value + "\n"; };
    QTest::newRow("no file") << kNoFile << 3;
    QTest::newRow("no key") << QByteArray("[GRAPH DRAWING]\nSpeed=1\n") << 3;
    QTest::newRow("1") << stored("1") << 1;
    QTest::newRow("2") << stored("2") << 2;
    QTest::newRow("3") << stored("3") << 3;
    QTest::newRow("leading zero") << stored("02") << 2;
    QTest::newRow("empty") << stored("") << 3;
    QTest::newRow("not a number") << stored("fast") << 3;
    QTest::newRow("0") << stored("0") << 3;
    QTest::newRow("4") << stored("4") << 3;
    QTest::newRow("out of 16 bits") << stored("40000") << 3;
}

void FrmOptionsTest::openingSelectsTheStoredChoice()
{
    QFETCH(QByteArray, file);
    QFETCH(int, option);
    storeFile(settingsFile(), file);

    QList<int> selected;
    openAndAnswer([&](frmOptions &dialog) {
        selected = selectedOptions(dialog);
        // Cancel ends the opening; the file must stay byte for byte as stored, and no update may
        // run.
        QTest::mouseClick(dialog.findChild<QPushButton *>("Command1"), Qt::LeftButton);
    });

    QCOMPARE(selected, QList<int>{option});
    QCOMPARE(fileBytes(settingsFile()), file);
    QCOMPARE(updateCalls_, 0);
    // Cancel hides the dialog but keeps its instance for the next opening.
    QVERIFY(frmOptions::instance());
    QVERIFY(!frmOptions::instance()->isVisible());
}

void FrmOptionsTest::applyWritesAndChangesTheStepAtOnce()
{
    // A comment line and another section come before the accuracy. The expected bytes at 917 show
    // that only the value changes.
    writeBytes(settingsFile(), "; mine\n[Other]\nx=1\n[GRAPH DRAWING]\nAccuracy=2\n");
    step_ = kurvo::FixedPoint();
    kurvo::settings::applyAccuracySetting(step_);
    // Worked numbers: accuracy 2 gives a raw step of 100, and accuracy 1 gives 1000 at 918 once
    // Apply has run the update.
    QCOMPARE(step_.raw(), 100);

    QList<int> selected;
    openAndAnswer([&](frmOptions &dialog) {
        QTest::mouseClick(dialog.Option1(1), Qt::LeftButton);
        selected = selectedOptions(dialog);
        QTest::mouseClick(dialog.findChild<QPushButton *>("Command2"), Qt::LeftButton);
    });

    QCOMPARE(selected, QList<int>{1});
    QCOMPARE(fileBytes(settingsFile()), QByteArray("; mine\n[Other]\nx=1\n[GRAPH DRAWING]\nAccuracy=1\n"));
    QCOMPARE(step_.raw(), 1000);
    QCOMPARE(updateCalls_, 1);
    frmOptions *dialog = frmOptions::instance();
    QVERIFY(dialog);
    QVERIFY(!dialog->isVisible());
    QVERIFY(dialog->findChild<QGroupBox *>("Frame1")->isEnabled());
}

// Apply writes the option that is selected, not the stored text. 02 opens with option 2 selected
// and is written as 2. 4 opens with option 3 selected and is written as 3.
void FrmOptionsTest::applyStoresTheSelectedChoice_data()
{
    QTest::addColumn<QByteArray>("stored");
    QTest::addColumn<QByteArray>("written");
    QTest::newRow("the same again") << QByteArray("3") << QByteArray("3");
    QTest::newRow("leading zero") << QByteArray("02") << QByteArray("2");
    QTest::newRow("no such option") << QByteArray("4") << QByteArray("3");
}

void FrmOptionsTest::applyStoresTheSelectedChoice()
{
    QFETCH(QByteArray, stored);
    QFETCH(QByteArray, written);
    // The CRLF line endings must come back unchanged around the rewritten value, as 944 checks.
    storeFile(settingsFile(), "[GRAPH DRAWING]\r\nAccuracy=" + stored + "\r\n");

    openAndAnswer(
        [](frmOptions &dialog) { QTest::mouseClick(dialog.findChild<QPushButton *>("Command2"), Qt::LeftButton); });

    QCOMPARE(fileBytes(settingsFile()), "[GRAPH DRAWING]\r\nAccuracy=" + written + "\r\n");
    QCOMPARE(updateCalls_, 1);
}

void FrmOptionsTest::cancelAbandonsTheChoice()
{
    const QByteArray stored = "[GRAPH DRAWING]\nAccuracy=2\n";
    storeFile(settingsFile(), stored);

    QPointer<frmOptions> first;
    bool openAfterEscape = false;
    openAndAnswer([&](frmOptions &dialog) {
        first = &dialog;
        QTest::mouseClick(dialog.Option1(3), Qt::LeftButton);
        // Escape must leave the dialog open; openAfterEscape records that, and Cancel then hides
        // it.
        QTest::keyClick(&dialog, Qt::Key_Escape);
        openAfterEscape = dialog.isVisible();
        QTest::mouseClick(dialog.findChild<QPushButton *>("Command1"), Qt::LeftButton);
    });
    QVERIFY(openAfterEscape);

    QList<int> selected;
    openAndAnswer([&](frmOptions &dialog) {
        // The second opening reuses the hidden dialog, yet it shows the stored 2 rather than the 3
        // clicked before Cancel.
        QCOMPARE(&dialog, first.data());
        selected = selectedOptions(dialog);
        QTest::mouseClick(dialog.findChild<QPushButton *>("Command1"), Qt::LeftButton);
    });

    QCOMPARE(selected, QList<int>{2});
    QCOMPARE(fileBytes(settingsFile()), stored);
    QCOMPARE(updateCalls_, 0);
}

void FrmOptionsTest::closeBoxDestroysTheDialog()
{
    const QByteArray stored = "[GRAPH DRAWING]\nAccuracy=1\n";
    storeFile(settingsFile(), stored);

    QPointer<frmOptions> closed;
    openAndAnswer([&](frmOptions &dialog) {
        closed = &dialog;
        QTest::mouseClick(dialog.Option1(2), Qt::LeftButton);
        // Closing with the close box, instead of hiding, destroys the dialog. QPointer becomes
        // null and instance returns none.
        dialog.close();
    });
    QVERIFY(closed.isNull());
    QVERIFY(!frmOptions::instance());

    QList<int> selected;
    // This opening builds a new dialog, which reads 1 from the untouched file; the 2 clicked
    // before the close is gone.
    openAndAnswer([&](frmOptions &dialog) {
        selected = selectedOptions(dialog);
        QTest::mouseClick(dialog.findChild<QPushButton *>("Command1"), Qt::LeftButton);
    });

    QCOMPARE(selected, QList<int>{1});
    QCOMPARE(fileBytes(settingsFile()), stored);
    QCOMPARE(updateCalls_, 0);
}

// QTEST_MAIN builds the application, so the widgets have one to run in.
QTEST_MAIN(FrmOptionsTest)
#include "frm_options_test.moc"
