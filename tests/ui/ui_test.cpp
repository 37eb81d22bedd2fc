/*
 * Tests the user-interface pieces: the fatal report's text and the guarded() wrapper that ends the
 * program through it, message boxes, the PlotSurface, and where file dialogs start. The
 * PlotSurface tests cover its mapping from user coordinates to pixels, its retained image, label
 * places and pointer reports. Tests that install a report or message handler set it back to
 * nullptr at their end. Several tests show the surface and wait for it to be exposed before
 * grabbing what is on screen.
 */
#include "ui/dialog_folder.h"
#include "ui/failure_regimes.h"
#include "ui/fatal_report.h"
#include "ui/message_box.h"
#include "ui/plot_surface.h"

#include "common/failure.h"
#include "kurvo/identity.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineF>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace kurvo::ui;

class UiTest : public QObject {
    Q_OBJECT

private slots:
    void fatalReportIsComposedPieceByPiece()
    {
        // The report joins fixed text with the author, contact and version from kurvo::identity,
        // and separates its parts with "\r\r".
        const QString expected =
            QStringLiteral("Fatal Error in Kurvo. Please re-install Kurvo or alternatively, you may send an e-mail to ")
            + QString::fromUtf8(kurvo::identity::kAuthor) + QStringLiteral(", at ")
            + QString::fromUtf8(kurvo::identity::kMaintainerContact)
            + QStringLiteral(
                ". Please include full details of the error; the error code (below), your product version "
                "(below) and error message (below), and if possible, how to replicate it. (It would be very "
                "advisable to write the below details down, before hitting OK, as you may not be able to "
                "easily replicate the error.)\r\rError Code: L\r\rProduct Version: ")
            + QString::fromUtf8(kurvo::identity::kVersion) + QStringLiteral("\r\rError Message: \r\rOverflow\r\r");
        QCOMPARE(composeFatalReport(QChar('L'), QStringLiteral("Overflow")), expected);
        QVERIFY(!expected.contains(QChar('\n')));
    }

    void guardedProceduresEndTheProgramThroughTheReport()
    {
        QStringList reports;
        setFatalReportHandler([&](const QString &m) { reports << m; });
        bool laterStepRan = false;
        // guarded runs the callable. A Failure thrown inside produces one report carrying the
        // given code and the failure's text, and then ProgramEnded is thrown.
        QVERIFY_THROWS_EXCEPTION(ProgramEnded, guarded('C', [&] {
                                     throw kurvo::Failure("Type mismatch");
                                     laterStepRan = true;
                                 }));
        // The throw ends the callable at once, so the assignment after it never runs.
        QVERIFY(!laterStepRan);
        QCOMPARE(reports.size(), 1);
        QVERIFY(reports[0].contains(QStringLiteral("Error Code: C\r\rProduct Version: ")
                                    + QString::fromUtf8(kurvo::identity::kVersion)
                                    + QStringLiteral("\r\rError Message: \r\rType mismatch\r\r")));

        // An inner guard reports under its own code; the outer one does not report again.
        reports.clear();
        QVERIFY_THROWS_EXCEPTION(ProgramEnded,
                                 guarded('O', [&] { guarded('L', [] { throw std::runtime_error("x"); }); }));
        QCOMPARE(reports.size(), 1);
        QVERIFY(reports[0].contains(QStringLiteral("Error Code: L")));
        setFatalReportHandler(nullptr);
    }

    void messageBoxesKeepTheirTextAndShowReturnsAsLineBreaks()
    {
        QList<MsgBoxRequest> seen;
        setMsgBoxHandler([&](const MsgBoxRequest &r) { seen << r; });
        // MsgBox passes the prompt through unchanged, with the title "Kurvo"; vbInformation
        // arrives as style 64.
        MsgBox(QStringLiteral("a\r\rb"), vbInformation);
        setMsgBoxHandler(nullptr);
        QCOMPARE(seen.size(), 1);
        QCOMPARE(seen[0].prompt, QStringLiteral("a\r\rb"));
        QCOMPARE(seen[0].title, QStringLiteral("Kurvo"));
        QCOMPARE(seen[0].style, 64);
        // Each "\r" becomes "\n": "a\r\rb" shows as "a\n\nb".
        QCOMPARE(displayText(QStringLiteral("a\r\rb")), QStringLiteral("a\n\nb"));
    }

    void surfaceMapsUserCoordinatesAndKeepsItsImage()
    {
        PlotSurface surface;
        surface.resize(577, 577);
        surface.Scale(-10, 10, 10, -10);
        // A 577 by 577 surface keeps a 573 by 573 image.
        QCOMPARE(surface.image().size(), QSize(573, 573));
        QCOMPARE(surface.pixelX(-10), 0);
        QCOMPARE(surface.pixelY(10), 0);
        // The right bound maps to 573, one past the last pixel index 572.
        QCOMPARE(surface.pixelX(10), 573);
        QCOMPARE(surface.pixelX(0), surface.pixelY(0));
        // userX maps back from pixels: pixel 0 is the left bound, -10.
        QCOMPARE(surface.userX(0), -10.0);

        // Drawn before the surface is shown, kept in the image.
        surface.Cls();
        // Writes through writableImage() go straight into the retained image, alongside what Line
        // draws.
        surface.writableImage().setPixelColor(surface.pixelX(0), surface.pixelY(0), Qt::red);
        surface.setForeColor(Qt::blue);
        surface.Line(-5, 5, -5, -5);
        const QImage &image = surface.image();
        QCOMPARE(image.pixelColor(surface.pixelX(0), surface.pixelY(0)), QColor(Qt::red));
        QCOMPARE(image.pixelColor(surface.pixelX(-5), surface.pixelY(0)), QColor(Qt::blue));
        // A pixel nothing drew on stays the white that Cls left.
        QCOMPARE(image.pixelColor(5, 5), QColor(Qt::white));
        surface.show();
        QVERIFY(QTest::qWaitForWindowExposed(&surface));
        // After showing, the screen has what was drawn before showing.
        const QImage shown = surface.canvas()->grab().toImage();
        QCOMPARE(shown.pixelColor(surface.pixelX(0), surface.pixelY(0)), QColor(Qt::red));
        surface.Cls();
        // Cls wipes the retained image back to white.
        QCOMPARE(surface.image().pixelColor(surface.pixelX(0), surface.pixelY(0)), QColor(Qt::white));
    }

    // Lines drawn on a cleared surface are painted before any image is made; what is shown
    // must be the image they make, also where a repaint cuts through them. Runs again on a
    // dense screen (ui_test_ratio_2), where a cut through a slanted line would differ.
    void paintsItsLinesAsItsImageHasThem_data()
    {
        QTest::addColumn<QList<QLineF>>("lines");
        // In user co-ordinates, -10 to 10; the repainted part below spans about -6.5 to 0.5 in
        // x and 4.8 to 0.5 in y.
        QTest::newRow("level and upright, as a frame")
            << QList<QLineF>{{-10, 0, 10, 0}, {0, 10, 0, -10}, {-10, 3, 10, 3}, {-4, 4, -4, 1}, {-7, 2, -7, 1.8}};
        QTest::newRow("slanted") << QList<QLineF>{{0, 10, 0, -10}, {-7, 3, 8, -6}};
    }

    void paintsItsLinesAsItsImageHasThem()
    {
        QFETCH(QList<QLineF>, lines);
        PlotSurface surface;
        surface.resize(577, 577);
        surface.Scale(-10, 10, 10, -10);
        surface.Cls();
        surface.setForeColor(QColor(0x80, 0x00, 0x00));
        // Drawn before the surface is shown, so the first paint has no earlier image to copy from.
        for (const QLineF &l : lines)
            surface.Line(l.x1(), l.y1(), l.x2(), l.y2());
        surface.show();
        QVERIFY(QTest::qWaitForWindowExposed(&surface));
        auto shown = [&](const QRect &area) {
            return surface.canvas()->grab(area).toImage().convertToFormat(QImage::Format_RGB32);
        };
        const QRect cut(100, 150, 201, 123);
        const QImage whole = shown(surface.canvas()->rect());
        const QImage part = shown(cut);

        const int s = surface.deviceScale();
        const QImage &image = surface.image();
        // The image is kept in device pixels, 573 times the device scale on each side.
        QCOMPARE(image.size(), QSize(573, 573) * s);
        QCOMPARE(whole, image);
        // The cut is in logical pixels, so it is scaled by s to pick the same part of the image.
        QCOMPARE(part, image.copy(QRect(cut.topLeft() * s, cut.size() * s)));
        // The upright line at x = 0 passes y = 5, so that pixel carries the dark red.
        QCOMPARE(image.pixelColor(surface.pixelX(0) * s, surface.pixelY(5) * s), QColor(0x80, 0x00, 0x00));
        // From now on the surface paints from its image.
        QCOMPARE(shown(surface.canvas()->rect()), whole);
    }

    void labelsKeepTheirPixelPlaceWhenTheMappingChanges()
    {
        PlotSurface surface;
        surface.resize(577, 577);
        auto *label = new QLabel(surface.canvas());
        // The label is placed in pixels, before any mapping exists.
        label->setGeometry(576, 288, 17, 17);
        surface.Scale(-10, 10, 10, -10);
        // labelTop reads the label's y as a user coordinate under the current mapping.
        const double top = surface.labelTop(label);
        surface.setLabelLeft(label, 3);
        // setLabelLeft puts the label's left edge at pixelX(3).
        QCOMPARE(label->x(), surface.pixelX(3));
        const QPoint place = label->pos();
        surface.Scale(-3, 3, 3, -3);
        // A new mapping leaves labels where they are in pixels, so the same pixel now stands for a
        // different user value.
        QCOMPARE(label->pos(), place);
        QVERIFY(surface.labelTop(label) != top);
        surface.setLabelTop(label, surface.labelTop(label));
        // Setting the top to the value just read puts the label back at pixel 288.
        QCOMPARE(label->y(), 288);
    }

    void reportsPointerMovesInUserCoordinates()
    {
        PlotSurface surface;
        surface.resize(577, 577);
        surface.Scale(-10, 10, 10, -10);
        surface.show();
        QVERIFY(QTest::qWaitForWindowExposed(&surface));
        QSignalSpy moves(&surface, &PlotSurface::mouseMoved);
        QTest::mouseMove(surface.canvas(), QPoint(0, 573 / 2));
        // Pointer events arrive asynchronously, so QTRY_VERIFY waits for the first signal.
        QTRY_VERIFY(!moves.isEmpty());
        // Arguments 2 and 3 carry the user coordinates: pixel x 0 is -10, and pixel y 286 is
        // whatever userY gives for it.
        QCOMPARE(moves.last().at(2).toFloat(), -10.0f);
        QCOMPARE(moves.last().at(3).toFloat(), static_cast<float>(surface.userY(573 / 2)));
    }

    // A dialog starts in the user's folder for its files while that exists, else at home;
    // once a file is chosen, beside that file.
    void dialogFoldersStartWhereTheLastFileWas()
    {
        QTemporaryDir home;
        QVERIFY(home.isValid());
        const QByteArray oldHome = qgetenv("HOME");
        const QByteArray oldConfig = qgetenv("XDG_CONFIG_HOME");
        // The scope guard restores HOME and XDG_CONFIG_HOME even when a failed check returns early
        // from the test.
        const auto restore = qScopeGuard([&] {
            qputenv("HOME", oldHome);
            if (oldConfig.isNull())
                qunsetenv("XDG_CONFIG_HOME");
            else
                qputenv("XDG_CONFIG_HOME", oldConfig);
        });
        qputenv("HOME", QFile::encodeName(home.path()));
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(home.filePath(QStringLiteral("config"))));

        DialogFolder folder(QStandardPaths::DocumentsLocation);
        const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
        QVERIFY(documents.startsWith(home.path()));
        // The documents folder does not exist yet in the fresh home, so the dialog starts at home.
        QCOMPARE(folder.path(), QDir::homePath());
        QVERIFY(QDir().mkpath(documents));
        // path() follows the documents folder as soon as it exists, so existence is checked on
        // each call.
        QCOMPARE(folder.path(), documents);

        folder.remember(home.filePath(QStringLiteral("plots/a.png")));
        // The chosen file's folder becomes the start even though "plots" was never created.
        QCOMPARE(folder.path(), home.filePath(QStringLiteral("plots")));
        // filePath puts a name inside the remembered folder.
        QCOMPARE(folder.filePath(QStringLiteral("table.csv")), home.filePath(QStringLiteral("plots/table.csv")));
        // A name without a folder is one in the working folder.
        folder.remember(QStringLiteral("b.png"));
        QCOMPARE(folder.path(), QDir::currentPath());
    }
};

QTEST_MAIN(UiTest)
#include "ui_test.moc"
