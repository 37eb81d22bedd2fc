// The main window as it starts: its layout, the step read from the settings file and the
// frame drawn at start-up.
#include "window_fixture.h"

#include "ui/look.h"

#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QToolButton>

// As in the scale test, each test function gets its own window through init and cleanup.
class Form1StartUpTest : public QObject, protected kurvo::testing::WindowFixture {
    Q_OBJECT

private slots:
    void init() { setUpWindow(); }
    void cleanup() { tearDownWindow(); }

    void startsUpAsLaidOut()
    {
        newForm();
        QCOMPARE(form_->windowTitle(), QStringLiteral("Kurvo"));
        QCOMPARE(form_->size(), QSize(790, 618));
        QCOMPARE(combo()->count(), 100);
        QCOMPARE(combo()->itemText(0), QStringLiteral("1"));
        QCOMPARE(combo()->itemText(99), QStringLiteral("100"));
        QCOMPARE(combo()->currentText(), QStringLiteral("10"));
        QVERIFY(label(QStringLiteral("Label3"))->isHidden());
        QVERIFY(label(QStringLiteral("Label7"))->isHidden());
        QCOMPARE(label(QStringLiteral("Label1"))->text(), QStringLiteral("Ready..."));
        QCOMPARE(label(QStringLiteral("Label2"))->text(), QStringLiteral("Co-ordinates: ----------------------"));
        QCOMPARE(control<QPushButton>(QStringLiteral("Command1"))->text(), QStringLiteral("DRAW &GRAPH(S)"));
        QCOMPARE(control<QPushButton>(QStringLiteral("Command4"))->text(), QStringLiteral("&ACCURACY/ SPEED"));
        QCOMPARE(control<QToolButton>(QStringLiteral("Command2"))->text(), QStringLiteral("Zoom In"));
        QCOMPARE(control<QToolButton>(QStringLiteral("Command3"))->text(), QStringLiteral("Zoom Out"));
        QCOMPARE(control<QToolButton>(QStringLiteral("Command3"))->iconSize(), QSize(40, 40));
        // The window is placed so its frame's centre matches the centre of the screen's available
        // area.
        QCOMPARE(form_->frameGeometry().center(), form_->screen()->availableGeometry().center());
        QCOMPARE(control<QGroupBox>(QStringLiteral("Frame1"))->title(), QStringLiteral("Controls:"));
        // Eight check-box and text-field pairs: only the first is checked and its field enabled
        // with the Base background, while the others use the Button role; rows sit 32 pixels apart
        // from y 280, so the eighth is at y 504.
        for (int i = 0; i < 8; ++i) {
            QCOMPARE(check1(i)->isChecked(), i == 0);
            QCOMPARE(text1(i)->isEnabled(), i == 0);
            QCOMPARE(text1(i)->backColorRole(), i == 0 ? QPalette::Base : QPalette::Button);
            QCOMPARE(text1(i)->geometry(), QRect(32, 280 + 32 * i, 129, 19));
        }
        QCOMPARE(text1(3)->foreColor(), QColor(0xFF, 0x00, 0x00));

        const auto &state = form_->plotState();
        // These are raw values, compared as stored rather than as the numbers they stand for.
        QCOMPARE(state.XMax.raw(), 100000);
        QCOMPARE(state.YMin.raw(), -100000);
        QCOMPARE(state.StepSize.raw(), 10);
        QCOMPARE(state.LastScale, QStringLiteral("10"));
        QCOMPARE(state.OldScale, 10);
        QCOMPARE(state.ScaleItem, 100);
        QCOMPARE(state.Divisions, 10);
        // Reading the setting creates no file.
        QVERIFY(!QFile::exists(QDir(configDir_.path()).filePath(QStringLiteral("kurvo.ini"))));

        // At scale 10 the positive x labels read 1 to 10 and the negative y labels read -1 to -10,
        // in label order.
        QCOMPARE(captions("lblMxp"), QString("1 2 3 4 5 6 7 8 9 10").split(' '));
        QCOMPARE(captions("lblMyn"), QString("-1 -2 -3 -4 -5 -6 -7 -8 -9 -10").split(' '));
        // A label's tooltip repeats its caption, here the fourth negative x label.
        QCOMPARE(label(QStringLiteral("lblMxn(4)"))->toolTip(), QStringLiteral("-4"));
        // The labels on the plot: the axis labels' look and the busy label's own.
        for (const char *name : {"lblMxp(1)", "lblMyn(10)", "dumYp"}) {
            QCOMPARE(label(QLatin1String(name))->font(), kurvo::ui::tahoma(8.25, true));
            QCOMPARE(label(QLatin1String(name))->palette().color(QPalette::WindowText), QColor(0x80, 0x00, 0x00));
        }
        QCOMPARE(label(QStringLiteral("Label7"))->font(), kurvo::ui::tahoma(26.25, true));
        QCOMPARE(label(QStringLiteral("Label7"))->palette().color(QPalette::WindowText), QColor(Qt::black));
        QVERIFY(fatalReports_.isEmpty());
    }

    void readsTheStepFromTheSettingsFile_data()
    {
        QTest::addColumn<QByteArray>("stored");
        QTest::addColumn<qint64>("step");
        // Only the exact texts "1", "2" and "3" pick a step, giving raw 1000, 100 and 10; "02"
        // does not count as "2".
        QTest::newRow("1") << QByteArray("1") << qint64(1000);
        QTest::newRow("2") << QByteArray("2") << qint64(100);
        QTest::newRow("3") << QByteArray("3") << qint64(10);
        // Nothing matches at the first reading: the default step, never 0.
        QTest::newRow("9") << QByteArray("9") << qint64(10);
        QTest::newRow("02") << QByteArray("02") << qint64(10);
        QTest::newRow("empty") << QByteArray("") << qint64(10);
    }
    void readsTheStepFromTheSettingsFile()
    {
        QFETCH(QByteArray, stored);
        QFETCH(qint64, step);
        // The file is written before the form exists because the step is read while the form
        // starts up.
        writeAccuracy(stored);
        newForm();
        QCOMPARE(form_->plotState().StepSize.raw(), step);
        // Whatever the stored text, the controls frame ends up enabled.
        QVERIFY(control<QGroupBox>(QStringLiteral("Frame1"))->isEnabled());
    }

    void drawsTheStartUpFrame()
    {
        newForm();
        const QImage &image = picture()->image();
        QCOMPARE(image.size(), QSize(573, 573));
        const QColor red(0xFF, 0, 0), blue(0, 0, 0xFF);
        // The axes cross in the middle; the ticks lie across them.
        const int axis = picture()->pixelX(0);
        QCOMPARE(picture()->pixelY(0), axis);
        // Points ten pixels in from the edge must lie on the red axis lines.
        QCOMPARE(image.pixelColor(axis, 10), red);
        QCOMPARE(image.pixelColor(10, axis), red);
        // 21 ticks a side, the one at the right (bottom) edge falling just outside.
        int xTicks = 0, yTicks = 0;
        for (int p = 0; p < image.width(); ++p) {
            // Ticks are blue and run across the axis, so they show one pixel beside it: above the
            // x axis and right of the y axis.
            xTicks += image.pixelColor(p, axis - 1) == blue;
            yTicks += image.pixelColor(axis + 1, p) == blue;
        }
        QCOMPARE(xTicks, 20);
        QCOMPARE(yTicks, 20);
        // The first tick sits on the left and top edges at pixel 0, so the 20 counted run from
        // that edge.
        QCOMPARE(image.pixelColor(0, axis - 1), blue);
        QCOMPARE(image.pixelColor(axis + 1, 0), blue);
    }
};

QTEST_MAIN(Form1StartUpTest)
#include "form1_start_up_test.moc"
