// Show Values, Copy Values and Table of Values...: the panel beside the pointer and what a
// screen reader hears of it, the clipboard's line, the choice kept, and the table dialog with
// its copy and its CSV file.
#include "window_fixture.h"

#include "app/plot_area.h"
#include "app/values_panel.h"

#include "plot/expression_rows.h"
#include "settings/atomic_replace.h"

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QScopeGuard>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QToolTip>
#include <QtGui/private/qguiapplication_p.h>
#include <QtGui/qpa/qplatformaccessibility.h>
#include <QtGui/qpa/qplatformintegration.h>

namespace {

const QString kSqrError = QStringLiteral("Invalid procedure call or argument: 'Sqr'");

// The rows ticked, numbered from 0, and their texts.
using TickedRows = QMap<int, QString>;

// The names a screen reader was told had changed, of the objects it was told about.
QList<std::pair<const QObject *, QAccessible::Event>> accessibleEvents;

void recordAccessibleEvent(QAccessibleEvent *event)
{
    accessibleEvents.append({event->object(), event->type()});
}

QString readFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QStringLiteral("<none>");
    return QString::fromUtf8(file.readAll());
}

} // namespace

class Form1ValuesTest : public QObject, protected kurvo::testing::WindowFixture {
    Q_OBJECT

private:
    QAction *action(const char *name) const { return control<QAction>(QString::fromLatin1(name)); }
    ValuesPanel *panel() const { return control<ValuesPanel>(QStringLiteral("ValuesPanel")); }
    QStringList panelLines() const { return panel()->lines(); }
    // Moves the pointer over the plot to (x, y); the x the read-out then shows.
    QString pointAt(double x, double y)
    {
        QTest::mouseMove(picture()->canvas(), QPoint(picture()->pixelX(x), picture()->pixelY(y)));
        [&] { QTRY_VERIFY(label(QStringLiteral("Label2"))->text().startsWith(QLatin1String("Co-ordinates: ("))); }();
        const QString readout = label(QStringLiteral("Label2"))->text();
        return readout.section(u'(', 1).section(u',', 0, 0);
    }
    QDialog *tableDialog() const { return form_->findChild<QDialog *>(QStringLiteral("frmTable")); }

private slots:
    void init() { setUpWindow(); }
    void cleanup()
    {
        kurvo::settings::write_faults::setHookForTests(nullptr);
        tearDownWindow();
    }

    // Each ticked row with text, in its graph's colour, at the read-out's x: a number as the
    // read-out writes it, a text as no value, a failure as its description. The read-out and
    // the focus stay as they were.
    void panelShowsTheRowsValuesAtThePointer()
    {
        newForm();
        setRows({{0, "x"}, {1, "x * 0 + 2.5"}, {2, ""}, {3, "x & \"a\""}, {4, "x > -100"}, {6, "Sqr(x - 100)"}});
        draw();
        QTRY_COMPARE(status(), QStringLiteral("Graph(s) Incomplete, due to an error in expression 7, READY..."));
        QVERIFY(!panel()->isVisible());
        action("mnuShowValues")->trigger();
        QWidget *focus = QApplication::focusWidget();

        const QString x = pointAt(2.5, -5);
        const QString readout = label(QStringLiteral("Label2"))->text();
        QTRY_VERIFY(panel()->isVisible());
        QCOMPARE(panelLines(),
                 (QStringList{"x = " + x, "x * 0 + 2.5 = 2.5", "x & \"a\" = ", "x > -100 = -1",
                              "Sqr(x - 100) = " + kSqrError}));
        const int rows[] = {0, 1, 3, 4, 6};
        for (int k = 0; k < 5; ++k)
            QCOMPARE(panel()->colours().at(static_cast<std::size_t>(k)),
                     kurvo::plot::pointColor(rows[k], text1(rows[k])->foreColor()));
        QCOMPARE(label(QStringLiteral("Label2"))->text(), readout);
        QCOMPARE(QApplication::focusWidget(), focus);
        QVERIFY(boxes_.size() == 1); // the drawing's own message, none from the panel
        // Beside the pointer, inside the window.
        const QPoint pointer = picture()->canvas()->mapTo(form_.get(),
                                                          QPoint(picture()->pixelX(2.5), picture()->pixelY(-5)));
        QVERIFY(!panel()->geometry().contains(pointer));
        QVERIFY(form_->rect().contains(panel()->geometry()));

        // A change of a row shows at the next move.
        text1(1)->setText(QStringLiteral("x * 0 - 1"));
        pointAt(-2.5, 5);
        QTRY_COMPARE(panelLines().value(1), QStringLiteral("x * 0 - 1 = -1"));
    }

    // One rule for which rows the legend, the values panel and the table show: ticked, with
    // more than blanks. The drawing itself samples every ticked row, whatever its text: an
    // empty one or one of blanks draws along the x axis. Row 8 holds text, unticked.
    void everyViewShowsTheTickedRowsWithText_data()
    {
        QTest::addColumn<TickedRows>("ticked");
        QTest::addColumn<QList<int>>("shown");
        QTest::newRow("texts") << TickedRows{{1, "x"}, {3, "x * x"}} << QList<int>{1, 3};
        QTest::newRow("an empty row") << TickedRows{{1, ""}, {2, "2 * x"}} << QList<int>{2};
        QTest::newRow("a row of spaces") << TickedRows{{1, "x / 2"}, {4, "   "}} << QList<int>{1};
        QTest::newRow("a row of a tab") << TickedRows{{5, "\t"}, {6, "x - 1"}} << QList<int>{6};
        QTest::newRow("blanks around a text") << TickedRows{{3, "  x  "}} << QList<int>{3};
    }
    void everyViewShowsTheTickedRowsWithText()
    {
        QFETCH(TickedRows, ticked);
        QFETCH(QList<int>, shown);
        newForm();
        const auto colourOf = [&](int row) { return text1(row)->foreColor(); };
        QMap<int, int> frameOnly;
        for (int row = 1; row < 8; ++row)
            frameOnly[row] = pixelsOf(colourOf(row));
        setRows(ticked);
        // Exactly, tabs and blanks included.
        for (auto row = ticked.cbegin(); row != ticked.cend(); ++row)
            text1(row.key())->setText(row.value());
        text1(7)->setText(QStringLiteral("x + 1"));
        draw();
        QTRY_COMPARE(status(), QStringLiteral("Graph(s) Complete, READY..."));

        for (int row = 1; row < 8; ++row)
            QCOMPARE(pixelsOf(colourOf(row)) > frameOnly[row] + 100, ticked.contains(row));

        QList<int> legend;
        for (const kurvo::ui::LegendRow &row : control<PlotArea>(QStringLiteral("Picture1"))->drawnRows())
            legend << row.number - 1;
        QCOMPARE(legend, shown);

        action("mnuShowValues")->trigger();
        // From off the plot, so that the pointer moves even where the last case left it.
        QTest::mouseMove(label(QStringLiteral("Label1")), QPoint(50, 5));
        pointAt(1, 1);
        QTRY_VERIFY(panel()->isVisible());
        QStringList names;
        for (const QString &line : panelLines())
            names << line.section(QStringLiteral(" = "), 0, 0);
        QStringList texts;
        for (const int row : shown)
            texts << ticked.value(row);
        QCOMPARE(names, texts);
        QCOMPARE(panel()->colours().size(), static_cast<std::size_t>(shown.size()));
        for (qsizetype k = 0; k < shown.size(); ++k)
            QCOMPARE(panel()->colours().at(static_cast<std::size_t>(k)), colourOf(shown[k]));

        action("mnuTableOfValues")->trigger();
        QTRY_VERIFY(tableDialog() && tableDialog()->isVisible());
        QAbstractItemModel *model = control<QTableView>(tableDialog(), QStringLiteral("tblValues"))->model();
        QStringList columns;
        for (int column = 1; column < model->columnCount(); ++column)
            columns << model->headerData(column, Qt::Horizontal).toString();
        QCOMPARE(columns, texts);
        tableDialog()->close();
        // Off the plot again, where the other tests expect the pointer.
        QTest::mouseMove(label(QStringLiteral("Label1")), QPoint(50, 5));
    }

    // A screen reader hears the panel's lines as its name, and hears of a change of them,
    // only of a change, at once.
    void panelSpeaksItsLines()
    {
        newForm();
        setRows({{0, "x * 0 + 2.5"}, {1, "Int(x)"}});
        action("mnuShowValues")->trigger();
        QAccessibleInterface *spoken = QAccessible::queryAccessibleInterface(panel());
        QVERIFY(spoken);
        QVERIFY(!spoken->text(QAccessible::Description).isEmpty());
        // Qt tells nobody of a change while the platform's accessibility is off, as it is
        // without a screen reader; Qt's own tests turn it on the same way.
        QPlatformAccessibility *platform = QGuiApplicationPrivate::platformIntegration()->accessibility();
        if (!platform)
            QSKIP("This platform has no accessibility");
        accessibleEvents.clear();
        QAccessible::installUpdateHandler(recordAccessibleEvent);
        platform->setActive(true);
        const auto restore = qScopeGuard([platform] {
            platform->setActive(false);
            QAccessible::installUpdateHandler(nullptr);
        });
        const auto nameChanges = [&] { return accessibleEvents.count({panel(), QAccessible::NameChanged}); };

        // Each move waits for the read-out, which the same move sets just before the panel;
        // below the axis labels.
        const auto moveTo = [&](double x) {
            const QString readout = label(QStringLiteral("Label2"))->text();
            QTest::mouseMove(picture()->canvas(), QPoint(picture()->pixelX(x), picture()->pixelY(-5)));
            QTRY_VERIFY(label(QStringLiteral("Label2"))->text() != readout);
        };

        moveTo(2.5);
        QVERIFY(panel()->isVisible());
        QCOMPARE(spoken->text(QAccessible::Name), QStringLiteral("x * 0 + 2.5 = 2.5\nInt(x) = 2"));
        QCOMPARE(nameChanges(), 1);
        // Another x with the same values says nothing new.
        moveTo(2.7);
        QCOMPARE(panelLines(), (QStringList{"x * 0 + 2.5 = 2.5", "Int(x) = 2"}));
        QCOMPARE(nameChanges(), 1);
        moveTo(-2.5);
        QCOMPARE(spoken->text(QAccessible::Name), QStringLiteral("x * 0 + 2.5 = 2.5\nInt(x) = -3"));
        QCOMPARE(nameChanges(), 2);
    }

    // Off by default; on, only while the pointer is over the plot; the choice is kept for
    // the next start.
    void panelFollowsTheChoiceAndThePointer()
    {
        newForm();
        setRows({{0, "x"}});
        pointAt(1, 1);
        QVERIFY(!panel()->isVisible());
        QVERIFY(!action("mnuShowValues")->isChecked());

        action("mnuShowValues")->trigger();
        pointAt(1.5, 1);
        QTRY_VERIFY(panel()->isVisible());
        QTest::mouseMove(label(QStringLiteral("Label1")), QPoint(50, 5));
        QTRY_VERIFY(!panel()->isVisible());

        // Kept: a new window shows the panel at once.
        newForm();
        setRows({{0, "x"}});
        pointAt(2, 1);
        QTRY_VERIFY(panel()->isVisible());
        QVERIFY(action("mnuShowValues")->isChecked());

        action("mnuShowValues")->trigger();
        QVERIFY(!panel()->isVisible());
        newForm();
        pointAt(3, 1);
        QVERIFY(!panel()->isVisible());
        QVERIFY(!action("mnuShowValues")->isChecked());
    }

    // Over an axis label the read-out follows the pointer as it does where the plot shows
    // through, and the label still shows its tooltip.
    void readoutFollowsThePointerOverAnAxisLabel()
    {
        newForm();
        form_->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(form_.get()));
        QWidget *canvas = picture()->canvas();
        QLabel *axisLabel = control<PlotArea>(QStringLiteral("Picture1"))->axisLabel(kurvo::plot::AxisArray::lblMxp, 5);
        const QPoint place = axisLabel->geometry().center();
        QCOMPARE(canvas->childAt(place), axisLabel);

        // The read-out at the label's place with the plot showing through there.
        axisLabel->hide();
        QTest::mouseMove(canvas, place);
        QTRY_VERIFY(label(QStringLiteral("Label2"))->text().startsWith(QLatin1String("Co-ordinates: (")));
        const QString readout = label(QStringLiteral("Label2"))->text();
        QTest::mouseMove(canvas, QPoint(picture()->pixelX(-5), picture()->pixelY(5)));
        QTRY_VERIFY(label(QStringLiteral("Label2"))->text() != readout);

        axisLabel->show();
        QTest::mouseMove(axisLabel, place - axisLabel->pos());
        QTRY_COMPARE(label(QStringLiteral("Label2"))->text(), readout);
        QTRY_VERIFY(QToolTip::isVisible());
        QCOMPARE(QToolTip::text(), axisLabel->toolTip());
        QVERIFY(!axisLabel->toolTip().isEmpty());
        QToolTip::hideText();
        QTest::mouseMove(label(QStringLiteral("Label1")), QPoint(50, 5));
    }

    // While a drawing runs the panel is hidden and a pointer move works nothing out; Copy
    // Values waits with the other plot actions.
    void nothingIsWorkedOutWhileADrawingRuns()
    {
        newForm();
        setRows({{0, "x"}, {1, "Sin(x)"}});
        action("mnuShowValues")->trigger();
        const QString x = pointAt(2.5, 0);
        QTRY_COMPARE(panelLines().value(0), "x = " + x);
        const QString readout = label(QStringLiteral("Label2"))->text();

        // A move that the drawing lets run, at another x, and a look at the window then.
        const QPoint other(picture()->pixelX(-7), picture()->pixelY(0));
        QCoreApplication::postEvent(picture()->canvas(),
                                    new QMouseEvent(QEvent::MouseMove, other, picture()->canvas()->mapToGlobal(other),
                                                    Qt::NoButton, Qt::NoButton, Qt::NoModifier));
        bool panelDuringDrawing = true;
        bool copyDuringDrawing = true;
        QTimer::singleShot(0, this, [&] {
            panelDuringDrawing = panel()->isVisible();
            copyDuringDrawing = action("mnuCopyValues")->isEnabled();
        });
        draw();
        QCOMPARE(status(), QStringLiteral("Graph(s) Complete, READY..."));
        QVERIFY(label(QStringLiteral("Label2"))->text() != readout);
        QVERIFY(!panelDuringDrawing);
        QVERIFY(!copyDuringDrawing);
        QVERIFY(!panel()->isVisible());
        QCOMPARE(panelLines().value(0), "x = " + x);
        QVERIFY(action("mnuCopyValues")->isEnabled());
    }

    // x and each ticked row's value, tab-separated, on one line; with the panel off too.
    void copyValuesPutsOneLineOnTheClipboard()
    {
        newForm();
        setRows({{0, "x"}, {2, "x * 0 + 2.5"}, {3, "x & \"a\""}, {5, "Sqr(x - 100)"}});
        const QString x = pointAt(-3, 2);
        QApplication::clipboard()->clear();
        action("mnuCopyValues")->trigger();
        QCOMPARE(QApplication::clipboard()->text(), x + "\t" + x + "\t2.5\t\t" + kSqrError);
    }

    // The dialog's range starts at minus the scale to the scale in 21 lines; x and the rows'
    // values fill the table, an error in its cell.
    void tableDialogShowsTheRowsValues()
    {
        newForm();
        setRows({{0, "x * x"}, {2, "1 / x"}, {4, "x & \"a\""}});
        paste(QStringLiteral("5"));
        draw();
        QTRY_COMPARE(status(), QStringLiteral("Graph(s) Complete, READY..."));
        action("mnuTableOfValues")->trigger();
        QTRY_VERIFY(tableDialog() && tableDialog()->isVisible());
        QDialog *dialog = tableDialog();
        QCOMPARE(control<QLineEdit>(dialog, QStringLiteral("txtFrom"))->text(), QStringLiteral("-5"));
        QCOMPARE(control<QLineEdit>(dialog, QStringLiteral("txtTo"))->text(), QStringLiteral("5"));
        QCOMPARE(control<QLineEdit>(dialog, QStringLiteral("txtStep"))->text(), QStringLiteral("0.5"));
        auto *table = control<QTableView>(dialog, QStringLiteral("tblValues"));
        QAbstractItemModel *model = table->model();
        QCOMPARE(model->rowCount(), 21);
        QCOMPARE(model->columnCount(), 4);
        const auto cell = [&](int row, int column) { return model->index(row, column).data().toString(); };
        QCOMPARE(model->headerData(2, Qt::Horizontal).toString(), QStringLiteral("1 / x"));
        QCOMPARE(cell(1, 0), QStringLiteral("-4.5"));
        QCOMPARE(cell(1, 1), QStringLiteral("20.25"));
        QCOMPARE(cell(1, 3), QString());
        QCOMPARE(cell(10, 2), QStringLiteral("Division by zero"));
        QCOMPARE(cell(20, 2), QStringLiteral("0.2"));

        // A range that gives no table says why, and the table is empty until it is fixed.
        auto *step = control<QLineEdit>(dialog, QStringLiteral("txtStep"));
        auto *error = control<QLabel>(dialog, QStringLiteral("lblRangeError"));
        step->setText(QStringLiteral("0"));
        QVERIFY(error->isVisible());
        QCOMPARE(error->text(), QStringLiteral("Step must not be 0"));
        QCOMPARE(model->rowCount(), 0);
        QVERIFY(!control<QPushButton>(dialog, QStringLiteral("cmdCopy"))->isEnabled());
        step->setText(QStringLiteral("-1"));
        QCOMPARE(error->text(), QStringLiteral("Step goes the wrong way: from -5 to 5 it must be above 0"));
        step->setText(QStringLiteral("0.0000001"));
        QCOMPARE(error->text(),
                 QStringLiteral("The table would have 100000001 lines; at most 10000001 are allowed: a "
                                "larger Step or a shorter range"));
        auto *from = control<QLineEdit>(dialog, QStringLiteral("txtFrom"));
        from->setText(QStringLiteral("1e308"));
        QCOMPARE(error->text(), QStringLiteral("From is too large: '1e308' (at most 18 digits before the point)"));
        from->setText(QStringLiteral("-5"));
        // The longest table shows at once.
        step->setText(QStringLiteral("0.000001"));
        QVERIFY(!error->isVisible());
        QCOMPARE(model->rowCount(), 10'000'001);
        table->scrollToBottom();
        QCOMPARE(cell(10'000'000, 0), QStringLiteral("5"));
        QCOMPARE(cell(5'000'000, 2), QStringLiteral("Division by zero"));
    }

    // Copy (the button, or Ctrl+C in the table): the selected cells with their headers.
    void tableDialogCopiesTheSelection()
    {
        newForm();
        setRows({{0, "x * x"}, {1, "1 / x"}});
        action("mnuTableOfValues")->trigger();
        QTRY_VERIFY(tableDialog() && tableDialog()->isVisible());
        auto *table = control<QTableView>(tableDialog(), QStringLiteral("tblValues"));
        const QString expected = QStringLiteral("x\tx * x\t1 / x\n-1\t1\t-1\n0\t0\tDivision by zero\n");

        table->selectionModel()->select(QItemSelection(table->model()->index(9, 0), table->model()->index(10, 2)),
                                        QItemSelectionModel::Select);
        QApplication::clipboard()->clear();
        table->setFocus();
        QTest::keyClick(table, Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(QApplication::clipboard()->text(), expected);

        QApplication::clipboard()->clear();
        QTest::mouseClick(control<QPushButton>(tableDialog(), QStringLiteral("cmdCopy")), Qt::LeftButton);
        QCOMPARE(QApplication::clipboard()->text(), expected);
    }

    // Save As...: the whole table as CSV; a file that cannot be written is named with the
    // reason, and an earlier file stays as it was.
    void tableDialogSavesCsv()
    {
        newForm();
        setRows({{0, "x * x"}, {1, "Round(x / 3, 2)"}, {2, "1 / x"}});
        action("mnuTableOfValues")->trigger();
        QTRY_VERIFY(tableDialog() && tableDialog()->isVisible());
        QDialog *dialog = tableDialog();
        control<QLineEdit>(dialog, QStringLiteral("txtFrom"))->setText(QStringLiteral("-0.1"));
        control<QLineEdit>(dialog, QStringLiteral("txtTo"))->setText(QStringLiteral("0.2"));
        control<QLineEdit>(dialog, QStringLiteral("txtStep"))->setText(QStringLiteral("0.1"));
        auto *save = control<QPushButton>(dialog, QStringLiteral("cmdSaveAs"));

        const QString file = QDir(configDir_.path()).filePath(QStringLiteral("values"));
        saveAnswer_ = file;
        QTest::mouseClick(save, Qt::LeftButton);
        QCOMPARE(saveRequests_.size(), 1);
        QCOMPARE(saveRequests_[0].filter, QStringLiteral("CSV file (*.csv)"));
        const QString written = QStringLiteral("x,x * x,\"Round(x / 3, 2)\",1 / x\n"
                                               "-0.1,0.010000000000000002,-0.03,-10\n"
                                               "0,0,0,Division by zero\n"
                                               "0.1,0.010000000000000002,0.03,10\n"
                                               "0.2,0.04000000000000001,0.07,5\n");
        QCOMPARE(readFile(file + ".csv"), written);
        QVERIFY(boxes_.isEmpty());

        // The last step fails: the earlier file stays whole, and a message says so.
        control<QLineEdit>(dialog, QStringLiteral("txtTo"))->setText(QStringLiteral("1"));
        saveAnswer_ = file + ".csv";
        kurvo::settings::write_faults::setHookForTests([](kurvo::settings::write_faults::Step step) {
            return step == kurvo::settings::write_faults::Step::Rename;
        });
        QTest::mouseClick(save, Qt::LeftButton);
        QCOMPARE(readFile(file + ".csv"), written);
        QCOMPARE(boxes_.size(), 1);
        QCOMPARE(boxes_[0].prompt,
                 QStringLiteral("The table could not be saved as %1\r\rThe file could not be written "
                                "in whole.")
                     .arg(QDir::toNativeSeparators(file + ".csv")));
        kurvo::settings::write_faults::setHookForTests(nullptr);

        // A folder that does not exist: the system's reason.
        const QString missing = QDir(configDir_.path()).filePath(QStringLiteral("missing/values.csv"));
        saveAnswer_ = missing;
        QTest::mouseClick(save, Qt::LeftButton);
        QCOMPARE(boxes_.size(), 2);
        QCOMPARE(boxes_[1].prompt,
                 QStringLiteral("The table could not be saved as %1\r\rNo such file or directory")
                     .arg(QDir::toNativeSeparators(missing)));
        QVERIFY(!QFile::exists(missing));
    }
};

QTEST_MAIN(Form1ValuesTest)
#include "form1_values_test.moc"
