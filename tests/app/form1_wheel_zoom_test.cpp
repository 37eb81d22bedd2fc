// Zooming with the wheel over the plot and with the zoom keys: one notch is one press of a
// zoom button, and notches while a drawing runs make one drawing at its end.
#include "window_fixture.h"

#include <QApplication>
#include <QLineEdit>
#include <QList>
#include <QTest>
#include <QTimer>
#include <QWheelEvent>
#include <QtTest/qtestspontaneevent.h>

#include <functional>

namespace {

// The scale of each drawing, noted as its busy label appears.
class DrawingLog : public QObject {
public:
    DrawingLog(QWidget *busyLabel, std::function<short()> scale) : scale_(std::move(scale))
    {
        busyLabel->installEventFilter(this);
    }
    QList<short> scales;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Show)
            scales << scale_();
        return false;
    }

private:
    std::function<short()> scale_;
};

// A turn of the wheel as the system delivers it: to the control under the pointer, from
// which it goes up to the parents until one takes it. (An event sent with sendEvent is not
// passed up.)
void turnWheel(QWidget *over, int angleDelta)
{
    const QPoint centre(over->width() / 2, over->height() / 2);
    QWidget *under = over->childAt(centre);
    if (!under)
        under = over;
    const QPointF place = under->mapFrom(over, centre);
    QWheelEvent event(place, under->mapToGlobal(place), QPoint(), QPoint(0, angleDelta), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QSpontaneKeyEvent::setSpontaneous(&event);
    QApplication::instance()->notify(under, &event);
}

} // namespace

class Form1WheelZoomTest : public QObject, protected kurvo::testing::WindowFixture {
    Q_OBJECT

private:
    void newActiveForm()
    {
        newForm();
        setRows({{0, "x"}, {1, "-x"}});
        form_->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(form_.get()));
    }
    std::unique_ptr<DrawingLog> logDrawings()
    {
        return std::make_unique<DrawingLog>(label(QStringLiteral("Label7")),
                                            [this] { return form_->plotState().OldScale; });
    }
    // "wheel:D" turns the wheel by D over Picture1, "wheel@NAME:D" over another control;
    // "key:K" presses Ctrl with the key K in the focused control, "pad:K" on the keypad.
    void act(const QString &action)
    {
        const QString kind = action.section(u':', 0, 0);
        const QString what = action.section(u':', 1);
        if (kind.startsWith(QLatin1String("wheel"))) {
            QWidget *over = kind.contains(u'@') ? control<QWidget>(kind.section(u'@', 1)) : picture();
            turnWheel(over, what.toInt());
            return;
        }
        Qt::KeyboardModifiers modifiers = Qt::ControlModifier;
        if (kind == QLatin1String("pad"))
            modifiers |= Qt::KeypadModifier;
        const Qt::Key key = what == u'+' ? Qt::Key_Plus : what == u'=' ? Qt::Key_Equal : Qt::Key_Minus;
        // While a drawing runs nothing has the focus: the keys go to the window.
        QWidget *focus = QApplication::focusWidget();
        QTest::keyClick(focus ? focus : form_.get(), key, modifiers);
    }

private slots:
    void init() { setUpWindow(); }
    void cleanup() { tearDownWindow(); }

    void zoomsLikeTheButtons_data()
    {
        QTest::addColumn<QString>("start");
        QTest::addColumn<QStringList>("actions");
        QTest::addColumn<QList<short>>("drawings");
        QTest::addColumn<QString>("end");
        using L = QList<short>;
        QTest::newRow("wheel away") << "10" << QStringList{"wheel:120"} << L{9} << "9";
        QTest::newRow("wheel toward") << "10" << QStringList{"wheel:-120"} << L{11} << "11";
        QTest::newRow("wheel over an axis label") << "10" << QStringList{"wheel@lblMxp(5):120"} << L{9} << "9";
        QTest::newRow("touchpad short of a notch") << "10" << QStringList{"wheel:50", "wheel:50"} << L{} << "10";
        QTest::newRow("touchpad adds up")
            << "10" << QStringList{"wheel:50", "wheel:50", "wheel:-20", "wheel:40"} << L{9} << "9";
        QTest::newRow("two notches at once") << "10" << QStringList{"wheel:240"} << L{9, 8} << "8";
        QTest::newRow("wheel in at 1") << "1" << QStringList{"wheel:120"} << L{1} << "1";
        QTest::newRow("wheel out at 100") << "100" << QStringList{"wheel:-120"} << L{100} << "100";
        QTest::newRow("Ctrl++") << "10" << QStringList{"key:+"} << L{9} << "9";
        QTest::newRow("Ctrl+=") << "10" << QStringList{"key:="} << L{9} << "9";
        QTest::newRow("Ctrl+keypad +") << "10" << QStringList{"pad:+"} << L{9} << "9";
        QTest::newRow("Ctrl+-") << "10" << QStringList{"key:-", "key:-"} << L{11, 12} << "12";
        QTest::newRow("Ctrl+keypad -") << "10" << QStringList{"pad:-"} << L{11} << "11";
        QTest::newRow("Ctrl+- at 100") << "100" << QStringList{"key:-"} << L{100} << "100";
        // The scale box's own wheel steps its list and draws nothing.
        QTest::newRow("wheel over the scale box") << "10" << QStringList{"wheel@Combo1:120"} << L{} << "9";
    }
    void zoomsLikeTheButtons()
    {
        QFETCH(QString, start);
        QFETCH(QStringList, actions);
        QFETCH(QList<short>, drawings);
        QFETCH(QString, end);
        newActiveForm();
        paste(start);
        draw();
        text1(0)->setFocus();
        QTRY_VERIFY(text1(0)->hasFocus());
        const auto log = logDrawings();
        for (const QString &action : actions)
            act(action);

        QCOMPARE(log->scales, drawings);
        QCOMPARE(combo()->currentText(), end);
        QCOMPARE(form_->plotState().OldScale, end.toShort());
        // Drawn at the new scale, or nothing drawn and the hint shown.
        QCOMPARE(label(QStringLiteral("lblMxp(10)"))->text(), drawings.isEmpty() ? start : end);
        QCOMPARE(label(QStringLiteral("Label3"))->isVisible(), drawings.isEmpty() && start != end);
        QCOMPARE(text1(0)->text(), QStringLiteral("x"));
        // A zoom past either end is a rejected scale, which puts the focus on the plot; the
        // scale box takes the focus from the wheel, as ever.
        if (!drawings.isEmpty())
            QTRY_COMPARE(QApplication::focusWidget(), start == end ? static_cast<QWidget *>(picture()) : text1(0));
        QVERIFY(fatalReports_.isEmpty());
    }

    // Notches that arrive while a drawing runs, from the wheel and the keys alike, add up to
    // one more drawing at its end, within 1 to 100.
    void notchesDuringADrawingMakeOneMoreDrawing_data()
    {
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("first"); // what starts the drawing: "draw" or an action
        QTest::addColumn<QStringList>("during");
        QTest::addColumn<QList<short>>("drawings");
        using L = QList<short>;
        QTest::newRow("in") << "10"
                            << "draw" << QStringList{"wheel:120", "wheel:120", "wheel:-120", "key:+", "pad:+"}
                            << L{10, 7};
        QTest::newRow("fractions") << "10"
                                   << "draw" << QStringList{"wheel:60", "wheel:30", "wheel:30", "wheel:-40"}
                                   << L{10, 9};
        QTest::newRow("cancelling") << "10"
                                    << "draw" << QStringList{"wheel:120", "key:-"} << L{10, 10};
        QTest::newRow("after a wheel's drawing") << "10"
                                                 << "wheel:120" << QStringList{"key:-", "key:-", "key:-"} << L{9, 12};
        QTest::newRow("clamped at 1") << "3"
                                      << "draw" << QStringList{"wheel:600", "wheel:-120"} << L{3, 1};
        QTest::newRow("clamped at 100") << "98"
                                        << "key:-" << QStringList{"key:-", "key:-", "key:-", "key:-"} << L{99, 100};
    }
    void notchesDuringADrawingMakeOneMoreDrawing()
    {
        QFETCH(QString, start);
        QFETCH(QString, first);
        QFETCH(QStringList, during);
        QFETCH(QList<short>, drawings);
        newActiveForm();
        paste(start);
        draw();
        text1(0)->setFocus();
        QTRY_VERIFY(text1(0)->hasFocus());
        const auto log = logDrawings();
        bool seen = false;
        QTimer::singleShot(0, this, [&] {
            seen = true;
            QVERIFY(label(QStringLiteral("Label7"))->isVisible());
            QVERIFY(!frame()->isEnabled());
            for (const QString &action : during)
                act(action);
        });
        if (first == QLatin1String("draw"))
            form_->Command1_Click();
        else
            act(first);

        QVERIFY(seen);
        QCOMPARE(log->scales, drawings);
        const QString end = QString::number(drawings.last());
        QCOMPARE(combo()->currentText(), end);
        QCOMPARE(label(QStringLiteral("lblMxp(10)"))->text(), end);
        QVERIFY(label(QStringLiteral("Label3"))->isHidden());
        QVERIFY(label(QStringLiteral("Label7"))->isHidden());
        QVERIFY(frame()->isEnabled());
        QCOMPARE(status(), QStringLiteral("Graph(s) Complete, READY..."));
        QVERIFY(boxes_.isEmpty());
        QVERIFY(fatalReports_.isEmpty());
    }

    // Closing the window stops a drawing and drops the notches kept during it: the next
    // drawing is at the scale the window had.
    void closingDropsTheKeptNotches()
    {
        newActiveForm();
        const auto log = logDrawings();
        QTimer::singleShot(0, this, [&] {
            act(QStringLiteral("wheel:120"));
            form_->close();
        });
        form_->Command1_Click();
        QCOMPARE(log->scales, QList<short>{10});
        form_->show();
        QVERIFY(QTest::qWaitForWindowExposed(form_.get()));
        form_->Command1_Click();
        QCOMPARE(log->scales, (QList<short>{10, 10}));
        QCOMPARE(combo()->currentText(), QStringLiteral("10"));
    }
};

QTEST_MAIN(Form1WheelZoomTest)
#include "form1_wheel_zoom_test.moc"
