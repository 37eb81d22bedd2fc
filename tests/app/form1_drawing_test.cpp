// Drawing the ticked rows: their colours, the axis captions, a failing row and its message,
// closing mid-drawing, the tick boxes and a failing handler.
#include "window_fixture.h"

#include "ui/fatal_report.h"
#include "ui/message_box.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QScopeGuard>
#include <QScreen>
#include <QTest>
#include <QTimer>

namespace {

// The drawing's threads alive in this process.
int drawingThreadsAlive()
{
    int count = 0;
    const QDir tasks(QStringLiteral("/proc/self/task"));
    for (const QString &task : tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile name(tasks.filePath(task + QStringLiteral("/comm")));
        count += name.open(QIODevice::ReadOnly) && name.readAll().trimmed() == "Kurvo drawing";
    }
    return count;
}

} // namespace

class Form1DrawingTest : public QObject, protected kurvo::testing::WindowFixture {
    Q_OBJECT

private slots:
    void init() { setUpWindow(); }
    void cleanup() { tearDownWindow(); }

    // The captions of every scale are the frame's rule; here they reach the labels.
    void aDrawingCaptionsTheLabelsWhereTheyStand()
    {
        const QString mxp = "0.3 0.6 0.9 1.2 1.5 1.8 2.1 2.4 2.7 3";
        const QString myn = "-0.3 -0.6 -0.9 -1.2 -1.5 -1.8 -2.1 -2.4 -2.7 -3";
        newForm();
        QList<QRect> places;
        for (QLabel *l : picture()->canvas()->findChildren<QLabel *>())
            places << l->geometry();
        setRows({});
        paste("3");
        draw();
        QCOMPARE(label(QStringLiteral("Label1"))->text(), QStringLiteral("Graph(s) Complete, READY..."));
        QCOMPARE(captions("lblMxp"), mxp.split(' '));
        QCOMPARE(captions("lblMyp"), mxp.split(' '));
        QCOMPARE(captions("lblMyn"), myn.split(' '));
        QCOMPARE(captions("lblMxn"), myn.split(' '));
        for (int k = 1; k <= 10; ++k) {
            QLabel *l = label(QStringLiteral("lblMyn(%1)").arg(k));
            QCOMPARE(l->toolTip(), l->text());
        }
        // Only captions change after start-up; every label keeps its place.
        QList<QRect> after;
        for (QLabel *l : picture()->canvas()->findChildren<QLabel *>())
            after << l->geometry();
        QCOMPARE(after, places);
        // 20 ticks inside on each axis at every scale.
        const QImage &image = picture()->image();
        const int axis = picture()->pixelX(0);
        int xTicks = 0;
        for (int p = 0; p < image.width(); ++p)
            xTicks += image.pixelColor(p, axis - 1) == QColor(0, 0, 0xFF);
        QCOMPARE(xTicks, 20);
    }

    void drawsTicked_rowsInTheirColours()
    {
        newForm();
        setRows({{0, "(x * x)"}, {1, "2 * x"}, {2, "Sin(x)"}});
        draw();
        QCOMPARE(label(QStringLiteral("Label1"))->text(), QStringLiteral("Graph(s) Complete, READY..."));
        QVERIFY(label(QStringLiteral("Label7"))->isHidden());
        QVERIFY(control<QGroupBox>(QStringLiteral("Frame1"))->isEnabled());
        QVERIFY(pixelsOf(text1(0)->foreColor()) > 100);
        QVERIFY(pixelsOf(QColor(0, 0, 0xFF)) > 100);
        QVERIFY(pixelsOf(QColor(0, 0xC0, 0)) > 100);
        // 2 * x at x = 2.5 lands on (2.5, 5).
        QCOMPARE(picture()->image().pixelColor(picture()->pixelX(2.5), picture()->pixelY(5)), QColor(0, 0, 0xFF));
        QVERIFY(boxes_.isEmpty());
    }

    // A dark scheme's light text stays in row 1's box; on the white plot its graph is black.
    void rowOneStaysVisibleOnADarkScheme()
    {
        const QPalette light = QApplication::palette();
        const auto restore = qScopeGuard([&] { QApplication::setPalette(light); });
        const QColor text(0xE0, 0xE0, 0xE0);
        QPalette dark = light;
        dark.setColor(QPalette::Window, QColor(0x20, 0x20, 0x20));
        dark.setColor(QPalette::Base, QColor(0x2A, 0x2A, 0x2A));
        dark.setColor(QPalette::Button, QColor(0x30, 0x30, 0x30));
        for (auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
            dark.setColor(role, text);
        QApplication::setPalette(dark);
        newForm();
        QCOMPARE(text1(0)->foreColor(), text);
        QCOMPARE(text1(0)->palette().color(QPalette::Active, QPalette::Text), text);
        setRows({{0, "x"}});
        draw();
        QCOMPARE(picture()->image().pixelColor(picture()->pixelX(2.5), picture()->pixelY(2.5)), QColor(Qt::black));
        QCOMPARE(pixelsOf(text), 0);
    }

    void stopsAtTheFirstFailingRow()
    {
        newForm();
        setRows({{1, "2 * x"}, {4, "1 / 0"}, {6, "x"}});
        draw();
        QCOMPARE(boxes_.size(), 1);
        QCOMPARE(boxes_[0].prompt,
                 QStringLiteral("There was an error in expression 5. The graph of expression 5 may not be complete "
                                "or may be incorrect. Any proceeding expression's graphs will not have been drawn."));
        QCOMPARE(boxes_[0].style, 64);
        QCOMPARE(boxes_[0].title, QStringLiteral("Kurvo"));
        QVERIFY(boxes_[0].detail.contains(QStringLiteral("Division by zero")));
        QVERIFY(boxes_[0].detail.contains(QStringLiteral("x = 10")));
        QCOMPARE(label(QStringLiteral("Label1"))->text(),
                 QStringLiteral("Graph(s) Incomplete, due to an error in expression 5, READY..."));
        QVERIFY(pixelsOf(QColor(0, 0, 0xFF)) > 300);     // row 2 drawn over the ticks
        QCOMPARE(pixelsOf(QColor(0xC0, 0x00, 0xC0)), 0); // row 5 drew nothing
        QCOMPARE(pixelsOf(QColor(0x80, 0x80, 0xFF)), 0); // row 7 not drawn
        QVERIFY(label(QStringLiteral("Label7"))->isHidden());
        QVERIFY(control<QGroupBox>(QStringLiteral("Frame1"))->isEnabled());
        QCOMPARE(form_->plotState().EvalError, false);

        // The next drawing starts clean.
        boxes_.clear();
        setRows({{6, "x"}});
        draw();
        QVERIFY(boxes_.isEmpty());
        QCOMPARE(label(QStringLiteral("Label1"))->text(), QStringLiteral("Graph(s) Complete, READY..."));
        QVERIFY(pixelsOf(QColor(0x80, 0x80, 0xFF)) > 100);
    }

    // What the screen shows while the error box waits: the window's backing store, not a fresh
    // rendering of the retained image.
    void theFailingRowIsOnScreenWhileItsBoxWaits()
    {
        newForm();
        const QColor green(0x00, 0xC0, 0x00);
        setRows({{2, "Sqr(x)"}}); // drawn from x = 10 down to 0, then it fails
        QImage onScreen;
        kurvo::ui::setMsgBoxHandler([&](const kurvo::ui::MsgBoxRequest &r) {
            boxes_ << r;
            onScreen = form_->screen()->grabWindow(form_->winId()).toImage();
        });
        draw();
        QCOMPARE(boxes_.size(), 1);
        QCOMPARE(onScreen.size(), form_->size());
        const QRect plot(picture()->canvas()->mapTo(form_.get(), QPoint(0, 0)), picture()->canvas()->size());
        int shown = 0;
        for (int y = plot.top(); y <= plot.bottom(); ++y)
            for (int x = plot.left(); x <= plot.right(); ++x)
                shown += onScreen.pixelColor(x, y) == green;
        QVERIFY(pixelsOf(green) > 100);
        QCOMPARE(shown, pixelsOf(green));
    }

    void closingDuringADrawingStopsIt()
    {
        newForm();
        const int ticksOnly = pixelsOf(QColor(0, 0, 0xFF));
        setRows({{0, "x"}, {1, "x"}, {2, "x"}});
        QTimer::singleShot(0, form_.get(), &QWidget::close);
        form_->Command1_Click();
        QVERIFY(form_->isHidden());
        // The drawing stopped where it was, long before its last row.
        QVERIFY(form_->plotState().ExprIndex < 7);
        QVERIFY(label(QStringLiteral("Label7"))->isHidden());
        QVERIFY(control<QGroupBox>(QStringLiteral("Frame1"))->isEnabled());
        QCOMPARE(pixelsOf(QColor(0, 0, 0xFF)), ticksOnly);
    }

    // Closing the window while threads sample the densest drawing (eight heavy rows of
    // 200,001 samples) stops them at once: the drawing returns without its other rows, and
    // none of its threads is left.
    void closingDuringTheDensestDrawingStopsItsThreads()
    {
        const QByteArray saved = qgetenv("KURVO_THREADS");
        const auto restore = qScopeGuard([&] {
            if (saved.isNull())
                qunsetenv("KURVO_THREADS");
            else
                qputenv("KURVO_THREADS", saved);
        });
        qputenv("KURVO_THREADS", "2");
        newForm();
        paste("100");
        QMap<int, QString> rows;
        for (int i = 0; i < 8; ++i)
            rows[i] = QStringLiteral("Sqr(Abs(x)) * Atn(x) * Cos(x) ^ 2 + Sin(x * %1) * Exp(-Abs(x) / 50)"
                                     " + Log(x * x + 1) * Cos(x / 3) ^ 3 - Atn(x * Sin(x)) * Sqr(Abs(Cos(x))) / 7")
                          .arg(i + 1);
        setRows(rows);
        QElapsedTimer sinceClose;
        // The first events run as row 1 begins; its threads then sample it for far longer.
        QTimer::singleShot(0, form_.get(), [&] {
            QTimer::singleShot(5, form_.get(), [&] {
                sinceClose.start();
                form_->close();
            });
        });
        form_->Command1_Click();
        const double stopped = sinceClose.nsecsElapsed() / 1e6;
        QVERIFY(sinceClose.isValid());
        QVERIFY(form_->isHidden());
        QCOMPARE(form_->plotState().ExprIndex, 0);
        QVERIFY(label(QStringLiteral("Label7"))->isHidden());
        QVERIFY(control<QGroupBox>(QStringLiteral("Frame1"))->isEnabled());
        // A thread that has ended its work may take a moment more to leave the process.
        QTRY_COMPARE(drawingThreadsAlive(), 0);
        qInfo("The drawing stopped %.2f ms after the close.", stopped);
    }

    // The drawing reads the rows once, at its start: that equals reading each row as it comes
    // only because the whole controls frame is disabled while events run between rows, so
    // neither a text nor a tick can change meanwhile.
    void theRowsCannotChangeWhileADrawingLetsEventsRun()
    {
        newForm();
        const QColor green(0x00, 0xC0, 0x00);
        const int ticksOnly = pixelsOf(green);
        setRows({{1, "x"}, {2, "x"}});
        bool tried = false;
        QTimer::singleShot(0, form_.get(), [&] {
            tried = true;
            QVERIFY(!frame()->isEnabled());
            QVERIFY(!text1(2)->isEnabled());
            QTest::keyClicks(text1(2), QStringLiteral(" + 100"));
            QTest::mouseClick(check1(2), Qt::LeftButton, {}, QPoint(4, 10));
            QTest::mouseClick(check1(3), Qt::LeftButton, {}, QPoint(4, 10));
        });
        draw();
        QVERIFY(tried);
        QCOMPARE(status(), QStringLiteral("Graph(s) Complete, READY..."));
        QCOMPARE(text1(2)->text(), QStringLiteral("x"));
        QVERIFY(check1(2)->isChecked());
        QVERIFY(!check1(3)->isChecked());
        // Row 3 drawn as "x", its points on the diagonal.
        QVERIFY(pixelsOf(green) > ticksOnly + 100);
        QCOMPARE(colourAt(5, 5), green);
    }

    void rowTicksSwitchTheirBoxes()
    {
        newForm();
        text1(0)->setText(QStringLiteral("Sin(x)"));
        QTest::mouseClick(check1(0), Qt::LeftButton, {}, QPoint(4, 10));
        QVERIFY(!text1(0)->isEnabled());
        QCOMPARE(text1(0)->backColorRole(), QPalette::Button);
        QCOMPARE(text1(0)->palette().color(QPalette::Active, QPalette::Base),
                 QApplication::palette().color(QPalette::Active, QPalette::Button));
        QCOMPARE(text1(0)->text(), QStringLiteral("Sin(x)"));
        QTest::mouseClick(check1(0), Qt::LeftButton, {}, QPoint(4, 10));
        QVERIFY(text1(0)->isEnabled());
        QCOMPARE(text1(0)->palette().color(QPalette::Active, QPalette::Base),
                 QApplication::palette().color(QPalette::Active, QPalette::Base));
        QCOMPARE(text1(0)->text(), QStringLiteral("Sin(x)"));
    }

    void aFailingHandlerShowsTheFatalReport()
    {
        newForm();
        QVERIFY_THROWS_EXCEPTION(kurvo::ui::ProgramEnded, form_->Check1_Click(8));
        QCOMPARE(fatalReports_.size(), 1);
        QVERIFY(fatalReports_[0].contains(QStringLiteral("\r\rError Code: A\r\r")));
    }
};

QTEST_MAIN(Form1DrawingTest)
#include "form1_drawing_test.moc"
