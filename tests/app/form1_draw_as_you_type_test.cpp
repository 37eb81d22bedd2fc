// Draw as You Type in the plot's menu: off at the start and kept; with it on, typing key by
// key redraws the plot without a box, a lost key, a moved caret or a flash of the busy label,
// a failing row draws up to its failure with a mark on its box and the rows below it still
// draw, and the last key leaves the image DRAW GRAPH(S) draws.
#include "window_fixture.h"

#include "app/live_drawing.h"
#include "plot/expression_rows.h"
#include "settings/choices.h"

#include <QAction>
#include <QApplication>
#include <QEvent>
#include <QTest>

#include <algorithm>

using kurvo::settings::Choice;

namespace {

// Counts the events of one type a widget receives.
class EventCounter : public QObject {
public:
    EventCounter(QObject *watched, QEvent::Type type) : type_(type) { watched->installEventFilter(this); }
    int count = 0;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        count += event->type() == type_;
        return false;
    }

private:
    QEvent::Type type_;
};

} // namespace

class Form1DrawAsYouTypeTest : public QObject, protected kurvo::testing::WindowFixture {
    Q_OBJECT

private:
    QAction *choiceItem() const { return control<QAction>(QStringLiteral("mnuDrawAsYouType")); }
    QImage plotImage() const { return picture()->image().copy(); }
    bool idle() const { return form_->liveDrawing().isIdle(); }

    void turnOn()
    {
        choiceItem()->trigger();
        QVERIFY(choiceItem()->isChecked());
    }

    // Types `text` at the end of row `row`'s box a key every 10 ms, checking after each key that
    // the box holds what was typed, with the caret after it and the focus.
    void typeKeyByKey(int row, const QString &text)
    {
        kurvo::ui::ExpressionBox *box = text1(row);
        const QString before = box->text();
        for (qsizetype i = 0; i < text.size(); ++i) {
            QTest::keyClick(box, text[i].toLatin1(), Qt::NoModifier, 10);
            QCOMPARE(box->text(), before + text.left(i + 1));
            QCOMPARE(box->cursorPosition(), before.size() + i + 1);
            QVERIFY(!box->hasSelectedText());
            QCOMPARE(QApplication::focusWidget(), box);
        }
    }

private slots:
    void init() { setUpWindow(); }
    void cleanup() { tearDownWindow(); }

    void isOffAtTheStartAndKept()
    {
        newForm();
        QVERIFY(choiceItem()->isCheckable());
        QVERIFY(!choiceItem()->isChecked());
        const QImage frame = plotImage();
        setRows({{0, "x"}});
        QTest::qWait(50); // nothing is waited for: nothing may happen
        QCOMPARE(plotImage(), frame);
        QCOMPARE(status(), QStringLiteral("Ready..."));

        turnOn();
        QVERIFY(kurvo::settings::choice(Choice::DrawAsYouType));
        newForm();
        QVERIFY(choiceItem()->isChecked());
        choiceItem()->trigger();
        QVERIFY(!kurvo::settings::choice(Choice::DrawAsYouType));
    }

    // Keys come faster than the drawings of eight rows at scale 100 and the finest step.
    void typingKeyByKeyRedrawsWithoutLosingAnything()
    {
        newForm();
        turnOn();
        tickBenchmarkRowsBelowRow0(QStringLiteral("100"));
        QTRY_VERIFY(idle());
        kurvo::ui::ExpressionBox *box = text1(0);
        QTest::mouseClick(box, Qt::LeftButton);
        QTRY_COMPARE(QApplication::focusWidget(), box);
        EventCounter busyShown(label(QStringLiteral("Label7")), QEvent::Show);
        EventCounter frameDisabled(frame(), QEvent::EnabledChange);
        int focusMoves = 0;
        const QObject focusWatch;
        connect(qApp, &QApplication::focusChanged, &focusWatch, [&] { ++focusMoves; });

        typeKeyByKey(0, QStringLiteral("Sin("));
        QTRY_VERIFY(idle());
        QVERIFY(box->showsFailureMark());
        QVERIFY(box->toolTip().startsWith(QStringLiteral("Syntax error at the end of the expression (column 5)")));
        QCOMPARE(box->accessibleDescription(), box->toolTip());
        QCOMPARE(status(), QStringLiteral("Expression 1 fails: Syntax error (column 5)"));

        typeKeyByKey(0, QStringLiteral("2 * x) * x"));
        QTRY_VERIFY(idle());
        QVERIFY(!box->showsFailureMark());
        QVERIFY(box->toolTip().isEmpty());
        QCOMPARE(status(), QStringLiteral("Graph(s) Complete, READY..."));
        QCOMPARE(busyShown.count, 0);
        QCOMPARE(frameDisabled.count, 0);
        QCOMPARE(focusMoves, 0);
        QVERIFY(boxes_.isEmpty());
        QVERIFY(label(QStringLiteral("Label7"))->isHidden());

        // The last key's image and state are DRAW GRAPH(S)'s.
        const QImage typed = plotImage();
        const kurvo::plot::PlotState state = form_->plotState();
        draw();
        QCOMPARE(plotImage(), typed);
        QCOMPARE(form_->plotState().CurrentX, state.CurrentX);
        QCOMPARE(form_->plotState().CurrentY.toDouble(), state.CurrentY.toDouble());
        QCOMPARE(form_->plotState().ExprIndex, state.ExprIndex);
        QVERIFY(boxes_.isEmpty());
    }

    // Unlike DRAW GRAPH(S), which stops there with its box, a failing row draws up to its
    // failure and the rows below it still draw.
    void aFailingRowDrawsToItsFailureAndTheRowsBelowStillDraw()
    {
        newForm();
        turnOn();
        setRows({{1, "x / 2"}, {4, "Sqr(x)"}, {6, "-x"}});
        QTRY_VERIFY(idle());
        QVERIFY(boxes_.isEmpty());
        QCOMPARE(colourAt(6, 3), kurvo::plot::rowColor(1));
        QCOMPARE(colourAt(4, 2), kurvo::plot::rowColor(4)); // up to the failure at the first x below 0
        QCOMPARE(colourAt(-4, 4), kurvo::plot::rowColor(6));
        QVERIFY(text1(4)->showsFailureMark());
        QVERIFY(text1(4)->toolTip().contains(QStringLiteral("column 1")));
        for (int row : {1, 6})
            QVERIFY(!text1(row)->showsFailureMark());
        QVERIFY(status().startsWith(QStringLiteral("Expression 5 fails: ")));

        // The row mended, its mark goes.
        text1(4)->selectAll();
        QTest::keyClicks(text1(4), QStringLiteral("Sqr(x * x)"));
        QTRY_VERIFY(idle());
        QVERIFY(!text1(4)->showsFailureMark());
        QCOMPARE(status(), QStringLiteral("Graph(s) Complete, READY..."));

        // DRAW GRAPH(S) keeps its box and stops at the failing row.
        text1(4)->selectAll();
        QTest::keyClicks(text1(4), QStringLiteral("Sqr(x)"));
        QTRY_VERIFY(text1(4)->showsFailureMark());
        draw();
        QCOMPARE(boxes_.size(), 1);
        QVERIFY(status().startsWith(QStringLiteral("Graph(s) Incomplete, due to an error in expression 5")));
        QCOMPARE(colourAt(-4, 4), QColor(Qt::white));
        QVERIFY(!text1(4)->showsFailureMark());
    }

    // A tick and the scale box redraw too; the scale's hint goes with the redraw.
    void ticksAndTheScaleRedraw()
    {
        newForm();
        turnOn();
        const QColor green = kurvo::plot::rowColor(2);
        setRows({{2, "x"}});
        QTRY_COMPARE(colourAt(5, 5), green);
        QTest::mouseClick(check1(2), Qt::LeftButton, {}, QPoint(4, 10));
        QTRY_VERIFY(idle());
        QCOMPARE(pixelsOf(green), 0);
        QTest::mouseClick(check1(2), Qt::LeftButton, {}, QPoint(4, 10));
        QTRY_COMPARE(colourAt(5, 5), green);

        QLineEdit *scale = combo()->lineEdit();
        scale->setFocus();
        scale->selectAll();
        QTest::keyClick(scale, Qt::Key_5);
        QTRY_COMPARE(captions("lblMxp").first(), QStringLiteral("0.5"));
        QTRY_VERIFY(idle());
        QCOMPARE(colourAt(2.5, 2.5), green);
        QVERIFY(label(QStringLiteral("Label3"))->isHidden());
        QCOMPARE(QApplication::focusWidget(), combo());
        QCOMPARE(scale->text(), QStringLiteral("5"));
        QVERIFY(boxes_.isEmpty());
    }

    // A redraw slower than a frame shows a coarse pass first, whose points all lie on the exact
    // pass's pixels, and ends in the exact image.
    void aSlowRedrawShowsACoarsePassFirst()
    {
        newForm();
        turnOn();
        QMap<int, QString> rows;
        for (int i = 0; i < 8; ++i)
            rows.insert(i, QStringLiteral("Sin(Cos(Sin(x * %1)) * 3) * 50").arg(i + 1));
        setRows(rows, Entry::Pasted);
        paste(QStringLiteral("100"));
        QTRY_VERIFY_WITH_TIMEOUT(idle(), 20000);

        // The plot's image at each paint.
        QList<QImage> painted;
        struct Catcher : QObject {
            QList<QImage> *images;
            kurvo::ui::PlotSurface *surface;
            bool eventFilter(QObject *, QEvent *event) override
            {
                if (event->type() == QEvent::Paint)
                    *images << surface->image().copy();
                return false;
            }
        } catcher;
        catcher.images = &painted;
        catcher.surface = picture();
        picture()->canvas()->installEventFilter(&catcher);
        text1(0)->setFocus();
        QTest::keyClick(text1(0), Qt::Key_End);
        QTest::keyClick(text1(0), Qt::Key_Space);
        QTRY_VERIFY_WITH_TIMEOUT(idle(), 20000);
        QTRY_VERIFY(!painted.isEmpty() && painted.last() == picture()->image());
        picture()->canvas()->removeEventFilter(&catcher);

        const QImage exact = plotImage();
        const QColor white(Qt::white);
        const auto coarse = std::find_if(painted.begin(), painted.end(), [&](const QImage &i) { return i != exact; });
        QVERIFY(coarse != painted.end());
        int lit = 0;
        for (int y = 0; y < exact.height(); ++y) {
            for (int x = 0; x < exact.width(); ++x) {
                if (coarse->pixelColor(x, y) == white)
                    continue;
                ++lit;
                QVERIFY(exact.pixelColor(x, y) != white);
            }
        }
        QVERIFY(lit > 1000);
        draw();
        QCOMPARE(plotImage(), exact);
    }

    // Turned off in the middle of redraws, nothing more is drawn and the marks go.
    void turningItOffDropsTheRedraw()
    {
        newForm();
        turnOn();
        setRows({{0, "Sin("}});
        QTRY_VERIFY(text1(0)->showsFailureMark());
        tickBenchmarkRowsBelowRow0(QStringLiteral("100"));
        const QImage shown = plotImage();
        choiceItem()->trigger();
        QVERIFY(idle());
        QVERIFY(!text1(0)->showsFailureMark());
        QTest::qWait(50); // nothing is waited for: nothing may happen
        QCOMPARE(plotImage(), shown);
    }

    void closingWhileRedrawsRunDoesNotHang()
    {
        newForm();
        turnOn();
        tickBenchmarkRowsBelowRow0(QStringLiteral("100"));
        text1(0)->setFocus();
        QTest::keyClick(text1(0), Qt::Key_X);
        QVERIFY(!idle());
        form_->close();
        QVERIFY(idle());
        form_.reset();
    }
};

QTEST_MAIN(Form1DrawAsYouTypeTest)
#include "form1_draw_as_you_type_test.moc"
