// The dialogs the window opens: the accuracy/speed dialog and the about box.
#include "window_fixture.h"

#include "about/frm_about.h"
#include "settings/frm_options.h"

#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

// Tests the accuracy dialog opened by Command4 and the about box opened by Picture2. Each test
// sets a zero-delay timer before the click, because the click returns only after the dialog
// closes; the timer's lambda drives the open dialog and sets a flag that is checked after the
// click, proving it ran.
class Form1DialogsTest : public QObject, protected kurvo::testing::WindowFixture {
    Q_OBJECT

private slots:
    void init() { setUpWindow(); }
    void cleanup() { tearDownWindow(); }

    void accuracyButtonAppliesANewStepWithoutRedrawing()
    {
        // Stored accuracy 2 is why Option1(2) must start checked.
        writeAccuracy("2");
        newForm();
        setRows({{0, "x"}});
        draw();
        const QImage before = picture()->image();
        bool answered = false;
        QTimer::singleShot(0, [&] {
            auto *dialog = kurvo::settings::frmOptions::instance();
            QVERIFY(dialog);
            QTRY_VERIFY(dialog->isVisible());
            QVERIFY(dialog->Option1(2)->isChecked());
            // Choosing option 1 and pressing Command2 should set the step to raw 1000.
            QTest::mouseClick(dialog->Option1(1), Qt::LeftButton);
            QTest::mouseClick(dialog->findChild<QPushButton *>(QStringLiteral("Command2")), Qt::LeftButton);
            answered = true;
        });
        QTest::mouseClick(control<QPushButton>(QStringLiteral("Command4")), Qt::LeftButton);
        QVERIFY(answered);
        QCOMPARE(form_->plotState().StepSize.raw(), 1000);
        // The new step applies to later drawings only, so the shown image is unchanged.
        QCOMPARE(picture()->image(), before);
        QVERIFY(control<QGroupBox>(QStringLiteral("Frame1"))->isEnabled());
    }

    void bannerOpensTheAboutBox()
    {
        newForm();
        bool seen = false;
        QTimer::singleShot(0, [&] {
            auto *box = kurvo::about::frmAbout::instance();
            QVERIFY(box);
            QTRY_VERIFY(box->isVisible());
            QCOMPARE(box->windowTitle(), QStringLiteral("About Kurvo"));
            QTest::keyClick(box, Qt::Key_Escape);
            seen = true;
        });
        QTest::mouseClick(control<QWidget>(QStringLiteral("Picture2")), Qt::LeftButton);
        QVERIFY(seen);
        // Closing with Escape must leave no fatal report.
        QVERIFY(fatalReports_.isEmpty());
    }
};

QTEST_MAIN(Form1DialogsTest)
#include "form1_dialogs_test.moc"
