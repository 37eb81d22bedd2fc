// Points of Interest, its list and Area...: marks over the plot that never change the
// drawing's pixels nor its copies, what pointing at one says, the list with its CSV file,
// the area's text and shade, and the choice kept for the next window.
#include "window_fixture.h"

#include "app/area_dialog.h"
#include "app/plot_area.h"
#include "app/plot_view.h"
#include "app/points_dialog.h"
#include "app/points_layer.h"
#include "plot/frame.h"
#include "settings/choices.h"

#include <QAction>
#include <QComboBox>
#include <QFile>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QToolTip>

#include <cmath>
#include <numbers>

using kurvo::settings::Choice;
using std::numbers::pi;

class Form1PointsTest : public QObject, protected kurvo::testing::WindowFixture {
    Q_OBJECT

private:
    QAction *action(const char *name) const { return control<QAction>(QString::fromLatin1(name)); }
    PointsLayer *layer() const { return control<PointsLayer>(QStringLiteral("PointsLayer")); }
    PlotArea *plotArea() const { return static_cast<PlotArea *>(picture()); }
    QImage shown() const { return picture()->grab().toImage(); }
    void drawAndWait()
    {
        draw();
        QTRY_COMPARE(status(), QStringLiteral("Graph(s) Complete, READY..."));
    }
    // The text of the mark at (x, y), found by its place.
    const PointsLayer::Mark *markAt(double x, double y) const
    {
        for (const PointsLayer::Mark &mark : layer()->marks()) {
            if (std::abs(mark.centre.x() - (picture()->pixelX(x) + 0.5)) < 1
                && std::abs(mark.centre.y() - (picture()->pixelY(y) + 0.5)) < 1)
                return &mark;
        }
        return nullptr;
    }
    template <typename Dialog>
    Dialog *dialog(const char *name) const
    {
        Dialog *found = form_->findChild<Dialog *>(QString::fromLatin1(name));
        return found && found->isVisible() ? found : nullptr;
    }

private slots:
    void init() { setUpWindow(); }
    void cleanup() { tearDownWindow(); }

    // Off at the start; turned on, the marks lie over the drawing, whose own pixels and
    // copies stay as they were; turned off, the window shows what it showed before.
    void theMarksNeverChangeTheDrawingOrItsCopies()
    {
        newForm();
        QVERIFY(action("mnuPointsOfInterest")->isCheckable());
        QVERIFY(!action("mnuPointsOfInterest")->isChecked());
        setRows({{0, "Sin(x)"}, {1, "Cos(x)"}, {2, "x * x / 10"}});
        drawAndWait();
        QVERIFY(!layer()->isVisible());
        const QImage drawing = picture()->image().copy();
        const QImage window = shown();
        const QImage copy = plotArea()->plotImage();
        // With no mark shown a copy is what the window shows, every label included.
        QCOMPARE(copy, window);

        action("mnuPointsOfInterest")->trigger();
        QVERIFY(kurvo::settings::choice(Choice::PointsOfInterest));
        QTRY_VERIFY(!layer()->marks().empty());
        QVERIFY(layer()->isVisible());
        QCOMPARE(picture()->image(), drawing);
        QVERIFY(shown() != window);
        QCOMPARE(plotArea()->plotImage(), copy);
        // A new drawing with the item on draws the same pixels as with it off.
        drawAndWait();
        QCOMPARE(picture()->image(), drawing);

        action("mnuPointsOfInterest")->trigger();
        QVERIFY(!layer()->isVisible());
        QCOMPARE(shown(), window);
    }

    // Sin(x)'s roots and extrema in its colour, its crossing with Cos(x) in both colours;
    // pointing at a mark says what it is, to the eye and to a screen reader.
    void marksShowThePointsAndPointingAtOneSaysWhatItIs()
    {
        newForm();
        action("mnuPointsOfInterest")->trigger();
        setRows({{0, "Sin(x)"}, {1, "Cos(x)"}});
        drawAndWait();
        QTRY_VERIFY(!layer()->marks().empty());
        const QColor sinColour = boxRowColours()[0];
        const QColor cosColour = boxRowColours()[1];
        const PointsLayer::Mark *root = markAt(pi, 0);
        QVERIFY(root);
        QCOMPARE(root->colour, sinColour);
        QVERIFY(!root->otherColour);
        QVERIFY(root->text.startsWith(QLatin1String("Root of row 1 at x = 3.14159265")));
        const PointsLayer::Mark *peak = markAt(pi / 2, 1);
        QVERIFY(peak);
        QVERIFY(peak->text.startsWith(QLatin1String("Maximum of row 1 at x = 1.570796")));
        const PointsLayer::Mark *crossing = markAt(pi / 4, std::sin(pi / 4));
        QVERIFY(crossing);
        QCOMPARE(crossing->colour, sinColour);
        QCOMPARE(crossing->otherColour, std::optional<QColor>(cosColour));
        QVERIFY(crossing->text.startsWith(QLatin1String("Intersection of rows 1 and 2 at x = 0.785398")));
        QCOMPARE(layer()->accessibleName(),
                 QStringLiteral("Points of interest: %1 marked").arg(layer()->marks().size()));
        // The ring is painted over the plot, in the row's colour, beside the root.
        const QImage window = shown();
        const QPoint inner = picture()->contentsRect().topLeft();
        bool ringSeen = false;
        for (int dx = -6; dx <= 6; ++dx)
            for (int dy = -6; dy <= 6; ++dy)
                ringSeen = ringSeen
                    || window.pixelColor(inner + QPoint(picture()->pixelX(pi) + dx, picture()->pixelY(0) + dy))
                        == sinColour;
        QVERIFY(ringSeen);

        // Beside the peak, away from the axes' labels.
        QTest::mouseMove(picture()->canvas(), QPoint(picture()->pixelX(pi / 2) + 2, picture()->pixelY(1) - 3));
        QTRY_COMPARE(layer()->accessibleName(), peak->text);
        QCOMPARE(QToolTip::text(), peak->text);
        QVERIFY(layer()->accessibleDescription().contains(crossing->text));
        QTest::mouseMove(picture()->canvas(), QPoint(picture()->pixelX(-5), picture()->pixelY(5)));
        QTRY_COMPARE(layer()->accessibleName().left(19), QStringLiteral("Points of interest:"));

        // Turned off, the place of a mark is plot like any other.
        action("mnuPointsOfInterest")->trigger();
        QTest::mouseMove(picture()->canvas(), QPoint(picture()->pixelX(pi / 2) + 2, picture()->pixelY(1) - 3));
        QTRY_VERIFY(label(QStringLiteral("Label2"))->text().startsWith(QLatin1String("Co-ordinates: (1.6")));
        QCOMPARE(layer()->accessibleName(), QStringLiteral("Points of interest: 0 marked"));
        QVERIFY(layer()->accessibleDescription().isEmpty());
        QTRY_VERIFY(!QToolTip::isVisible());
    }

    // The list: every point of Sin(x) from -10 to 10, in order; a point selected is
    // highlighted on the plot; Save As... writes them as CSV.
    void theListShowsThePointsAndSavesThemAsCsv()
    {
        newForm();
        setRows({{0, "Sin(x)"}});
        drawAndWait();
        action("mnuPointsList")->trigger();
        PointsDialog *list = dialog<PointsDialog>("frmPoints");
        QVERIFY(list);
        auto *table = control<QTableView>(list, QStringLiteral("tblPoints"));
        // 7 roots (-3 pi to 3 pi), 3 minima and 3 maxima, once the search ends.
        QTRY_COMPARE(table->model()->rowCount(), 13);
        const auto cell = [&](int row, int column) { return table->model()->index(row, column).data().toString(); };
        QCOMPARE(cell(0, 0), QStringLiteral("root"));
        QCOMPARE(cell(0, 1), QStringLiteral("1"));
        QVERIFY(std::abs(cell(0, 3).toDouble() + 3 * pi) < 1e-8);
        QCOMPARE(cell(7, 0), QStringLiteral("minimum"));
        QCOMPARE(cell(12, 0), QStringLiteral("maximum"));
        QVERIFY(control<QLabel>(list, QStringLiteral("lblNotes"))->text().contains(QLatin1String("0.001 apart")));

        // A selected point is drawn larger on the plot, the item off or on.
        QVERIFY(!layer()->isVisible());
        table->selectRow(3);
        QVERIFY(layer()->isVisible());
        QVERIFY(layer()->marks()[*layer()->highlighted()].text.startsWith(QLatin1String("Root of row 1 at x = 0,")));
        QCOMPARE(layer()->accessibleName(), QStringLiteral("Points of interest: 0 marked"));
        table->clearSelection();
        QVERIFY(!layer()->isVisible());
        action("mnuPointsOfInterest")->trigger();
        QTRY_VERIFY(layer()->isVisible());
        table->selectRow(12);
        QVERIFY(layer()->highlighted());
        QVERIFY(
            layer()->marks()[*layer()->highlighted()].text.startsWith(QLatin1String("Maximum of row 1 at x = 7.85")));
        table->clearSelection();
        QVERIFY(!layer()->highlighted());

        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        saveAnswer_ = folder.filePath(QStringLiteral("points"));
        QTest::mouseClick(control<QPushButton>(list, QStringLiteral("cmdSaveAs")), Qt::LeftButton);
        QFile file(folder.filePath(QStringLiteral("points.csv")));
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QStringList lines = QString::fromUtf8(file.readAll()).split(u'\n', Qt::SkipEmptyParts);
        QCOMPARE(lines.size(), 14);
        QCOMPARE(lines[0], QStringLiteral("kind,row,with,x,y"));
        QVERIFY(lines[1].startsWith(QLatin1String("root,1,,-9.42477796")));
        QVERIFY(boxes_.isEmpty());
    }

    // Sin(x) over 0 to pi has an area of 2, shaded under the graph in its colour, lighter;
    // a row that fails in the range gives the failing x instead.
    void theAreaDialogMeasuresAndShades()
    {
        newForm();
        // The second fails left of -10 only, where the drawing never goes.
        setRows({{0, "Sin(x)"}, {1, "Sqr(x + 10)"}});
        drawAndWait();
        const QImage drawing = picture()->image().copy();
        action("mnuArea")->trigger();
        AreaDialog *area = dialog<AreaDialog>("frmArea");
        QVERIFY(area);
        auto *from = control<QLineEdit>(area, QStringLiteral("txtFrom"));
        auto *to = control<QLineEdit>(area, QStringLiteral("txtTo"));
        auto *text = control<QLabel>(area, QStringLiteral("lblArea"));
        QCOMPARE(from->text(), QStringLiteral("-10"));
        QCOMPARE(to->text(), QStringLiteral("10"));
        from->setText(QStringLiteral("0"));
        to->setText(QStringLiteral("3.141592653589793"));
        QVERIFY2(text->text().startsWith(QStringLiteral("2 \u00b1 ")), qPrintable(text->text()));
        QVERIFY(layer()->hasShade());
        QTRY_VERIFY(layer()->isVisible());
        const QPoint inner = picture()->contentsRect().topLeft();
        const auto shownAt = [&](double x, double y) {
            return shown().pixelColor(inner + QPoint(picture()->pixelX(x), picture()->pixelY(y)));
        };
        const QColor white = kurvo::plot::kPlotBackColor;
        QVERIFY(shownAt(pi / 2, 0.5) != white);
        QCOMPARE(shownAt(pi / 2, -0.5), white);
        QCOMPARE(shownAt(-1, 0.5), white);
        QCOMPARE(picture()->image(), drawing);
        QCOMPARE(shownAt(0.5, std::sin(0.5)), boxRowColours()[0]); // the graph stays on top

        control<QComboBox>(area, QStringLiteral("cboRow"))->setCurrentIndex(1);
        from->setText(QStringLiteral("-12"));
        QVERIFY2(text->text().startsWith(QStringLiteral("No area: the row fails or gives no number at x = -1")),
                 qPrintable(text->text()));
        QVERIFY(!layer()->hasShade());
        QVERIFY(boxes_.isEmpty());

        from->setText(QStringLiteral("0"));
        QVERIFY(layer()->hasShade());
        area->close();
        QVERIFY(!layer()->hasShade());
    }

    // Each redraw of Draw as You Type is marked as a drawing is: the marks of the rows as
    // typed, never those of the rows before.
    void redrawsAsYouTypeAreMarkedToo()
    {
        newForm();
        action("mnuPointsOfInterest")->trigger();
        action("mnuDrawAsYouType")->trigger();
        setRows({{0, "x * x - 2"}});
        QTRY_COMPARE(layer()->marks().size(), std::size_t(3));
        setRows({{0, "x - 1"}});
        QTRY_COMPARE(layer()->marks().size(), std::size_t(1));
        QCOMPARE(layer()->marks()[0].text, QStringLiteral("Root of row 1 at x = 1, y = 0"));
    }

    // The choice is there in the next window, whose first drawing is marked.
    void theChoiceIsKeptForTheNextWindow()
    {
        newForm();
        action("mnuPointsOfInterest")->trigger();
        newForm();
        QVERIFY(action("mnuPointsOfInterest")->isChecked());
        setRows({{0, "x * x - 2"}});
        drawAndWait();
        QTRY_COMPARE(layer()->marks().size(), std::size_t(3));
    }
};

QTEST_MAIN(Form1PointsTest)
#include "form1_points_test.moc"
