// On a real X display: xdotool types a long expression into row 1 at 15 keys a second, with
// Draw as You Type on and the drawing benchmark's rows ticked, so each redraw takes longer
// than a key. Not a key is lost, and the last image is DRAW GRAPH(S)'s.
#include "window_fixture.h"

#include "app/live_drawing.h"

#include <QAction>
#include <QApplication>
#include <QProcess>
#include <QTest>

class Form1TypingDisplayTest : public QObject, protected kurvo::testing::WindowFixture {
    Q_OBJECT

private slots:
    void init() { setUpWindow(); }
    void cleanup() { tearDownWindow(); }

    void noKeyIsLost()
    {
        newForm();
        control<QAction>(QStringLiteral("mnuDrawAsYouType"))->trigger();
        tickBenchmarkRowsBelowRow0(QStringLiteral("100"));
        form_->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(form_.get()));
        kurvo::ui::ExpressionBox *box = text1(0);
        box->setFocus();
        QTRY_COMPARE(QApplication::focusWidget(), box);
        QTRY_VERIFY(form_->liveDrawing().isIdle());

        const QString expression = QStringLiteral("Sin(2 * x) * x + Cos(3 * x) / 2 - Abs(x) / 10 + Atn(x / 4)");
        QProcess xdotool;
        xdotool.start(QStringLiteral("xdotool"),
                      {QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("66"), QStringLiteral("--"),
                       expression});
        QVERIFY(xdotool.waitForStarted());
        // The window's events run while xdotool types.
        QTRY_VERIFY_WITH_TIMEOUT(xdotool.state() == QProcess::NotRunning, 60000);
        QCOMPARE(xdotool.exitCode(), 0);
        QTRY_COMPARE(box->text(), expression);
        QCOMPARE(box->cursorPosition(), expression.size());
        QCOMPARE(QApplication::focusWidget(), box);
        QTRY_VERIFY(form_->liveDrawing().isIdle());
        QVERIFY(boxes_.isEmpty());

        const QImage typed = picture()->image().copy();
        draw();
        QCOMPARE(picture()->image(), typed);
    }
};

QTEST_MAIN(Form1TypingDisplayTest)
#include "form1_typing_display_test.moc"
