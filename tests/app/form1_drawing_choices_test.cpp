// Join Points and Grid in the plot's menu: off at the start, kept as Kurvo's own choices,
// the grid shown and hidden at once under the graphs, the graphs drawn again joined.
#include "window_fixture.h"

#include "app/plot_area.h"
#include "plot/expression_rows.h"
#include "plot/frame.h"
#include "plot/grid.h"
#include "settings/choices.h"

#include <QAction>
#include <QTest>

using kurvo::plot::kGridColor;
using kurvo::settings::Choice;

class Form1DrawingChoicesTest : public QObject, protected kurvo::testing::WindowFixture {
    Q_OBJECT

private:
    QAction *action(const char *name) const { return control<QAction>(QString::fromLatin1(name)); }
    QImage plotImage() const { return picture()->image().copy(); }

private slots:
    void init() { setUpWindow(); }
    void cleanup() { tearDownWindow(); }

    void bothAreOffAtTheStart()
    {
        newForm();
        for (const char *name : {"mnuJoinPoints", "mnuGrid"}) {
            QVERIFY(action(name)->isCheckable());
            QVERIFY(!action(name)->isChecked());
        }
        setRows({{0, "x * x"}});
        draw();
        QCOMPARE(pixelsOf(kGridColor), 0);
    }

    // The grid's lines lie on the ticks' places, under the axes, the ticks and the graphs;
    // turned off again, the plot is as it was, pixel for pixel, and turned on it is as a
    // drawing with the grid makes it.
    void gridShowsAndHidesAtOnceUnderTheGraphs()
    {
        newForm();
        setRows({{0, "x * x"}, {1, "Sin(x) * 5"}});
        draw();
        const QImage without = plotImage();

        action("mnuGrid")->trigger();
        QVERIFY(kurvo::settings::choice(Choice::Grid));
        for (int p = -9; p <= 9; ++p) {
            QCOMPARE(colourAt(p, 7.5), p == 0 ? kurvo::plot::kAxisColor : kGridColor);  // upright lines
            QCOMPARE(colourAt(-6.5, p), p == 0 ? kurvo::plot::kAxisColor : kGridColor); // level lines
        }
        QCOMPARE(colourAt(2, 0.05), kurvo::plot::kTickColor);
        QCOMPARE(colourAt(2, 4), QColor(Qt::black)); // x * x over the grid's crossing
        QCOMPARE(colourAt(0.5, 5 * std::sin(0.5)), kurvo::plot::rowColor(1));
        const QImage toggled = plotImage();
        draw();
        QCOMPARE(plotImage(), toggled);

        action("mnuGrid")->trigger();
        QVERIFY(!kurvo::settings::choice(Choice::Grid));
        QCOMPARE(plotImage(), without);
    }

    // A grid chosen before is there at the next start, on the start-up frame.
    void theGridIsKeptForTheNextStart()
    {
        newForm();
        action("mnuGrid")->trigger();
        newForm();
        QVERIFY(action("mnuGrid")->isChecked());
        QCOMPARE(colourAt(3, 7.5), kGridColor);
    }

    // Join Points draws the graphs again at once, joined; turned off, as dots again.
    void joinPointsRedrawsTheGraphs()
    {
        newForm();
        action("mnuJoinPoints")->trigger(); // before the first drawing: nothing to draw again
        QCOMPARE(pixelsOf(Qt::black), 0);
        action("mnuJoinPoints")->trigger();
        setRows({{0, "Tan(x)"}}); // steep enough near its poles for its dots to fall apart
        draw();
        const int dots = pixelsOf(Qt::black);
        const QImage dotImage = plotImage();
        action("mnuJoinPoints")->trigger();
        QVERIFY(kurvo::settings::choice(Choice::JoinPoints));
        QTRY_COMPARE(status(), QStringLiteral("Graph(s) Complete, READY..."));
        QVERIFY(pixelsOf(Qt::black) > dots);
        action("mnuJoinPoints")->trigger();
        QTRY_COMPARE(status(), QStringLiteral("Graph(s) Complete, READY..."));
        QCOMPARE(plotImage(), dotImage);
    }
};

QTEST_MAIN(Form1DrawingChoicesTest)
#include "form1_drawing_choices_test.moc"
