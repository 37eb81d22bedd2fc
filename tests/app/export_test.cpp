// `kurvo --export` against the window: the built program draws the same rows as a Form1
// in this process, and its image must equal the window's plot image pixel for pixel. Run
// a second time at a device pixel ratio of 2. Also the exit statuses and messages, and the
// forms that need no display.
#include "program_run.h"
#include "window_fixture.h"

#include "app/plot_area.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QProcessEnvironment>
#include <QTest>

using kurvo::testing::ProgramRun;
using kurvo::testing::runKurvo;
using kurvo::testing::withoutDisplay;

namespace {

int differentPixels(const QImage &a, const QImage &b)
{
    if (a.size() != b.size())
        return -1;
    const QImage x = a.convertToFormat(QImage::Format_RGB32);
    const QImage y = b.convertToFormat(QImage::Format_RGB32);
    int count = 0;
    for (int row = 0; row < x.height(); ++row)
        for (int column = 0; column < x.width(); ++column)
            count += x.pixel(column, row) != y.pixel(column, row);
    return count;
}

} // namespace

class ExportTest : public QObject, protected kurvo::testing::WindowFixture {
    Q_OBJECT

private:
    QString path(const QString &name) const { return QDir(configDir_.path()).filePath(name); }

    QByteArray accuracyFile() const
    {
        QFile file(path(QStringLiteral("kurvo.ini")));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // The window's plot image after drawing the rows at the scale, typed and clicked.
    // With the context menu's checkable items named in `choices` turned on for the drawing.
    QImage windowImage(const QStringList &rows, const QString &scale, const QStringList &choices = {})
    {
        newForm();
        paste(scale);
        QMap<int, QString> typed;
        for (int i = 0; i < rows.size(); ++i)
            typed.insert(i, rows[i]);
        setRows(typed);
        for (const QString &choice : choices)
            control<QAction>(choice)->trigger();
        draw();
        return dynamic_cast<PlotArea *>(picture())->plotImage();
    }

private slots:
    void init() { setUpWindow(); }
    void cleanup() { tearDownWindow(); }

    void writesThePlotImageOfTheWindow_data()
    {
        QTest::addColumn<QStringList>("rows");
        QTest::addColumn<QString>("scale");
        QTest::addColumn<QByteArray>("stored");    // the settings file's accuracy
        QTest::addColumn<QString>("accuracy");     // --accuracy, or empty
        QTest::addColumn<QByteArray>("drawnWith"); // the accuracy the window draws with
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QStringList>("switches"); // --join and --grid, for the window's items
        QTest::newRow("the three examples") << QStringList{"(x * x)", "2 * x", "Sin(x)"} << "10" << QByteArray("2")
                                            << "" << QByteArray("2") << 0 << QStringList{};
        QTest::newRow("eight rows, accuracy given")
            << QStringList{"x", "-x", "x / 2", "Cos(x)", "x * x / 3", "1 / x", "Abs(x) - 1", ""} << "3"
            << QByteArray("2") << "1" << QByteArray("1") << 0 << QStringList{};
        QTest::newRow("a failing row") << QStringList{"x / 2", "Sqr(x)", "x"} << "7" << QByteArray("3") << ""
                                       << QByteArray("3") << 1 << QStringList{};
        QTest::newRow("no rows") << QStringList{} << "100" << QByteArray("1") << "" << QByteArray("1") << 0
                                 << QStringList{};
        QTest::newRow("joined, with the grid") << QStringList{"Tan(x)", "Int(x)", "x * x / 3"} << "5" << QByteArray("1")
                                               << "" << QByteArray("1") << 0 << QStringList{"--join", "--grid"};
    }
    void writesThePlotImageOfTheWindow()
    {
        QFETCH(QStringList, rows);
        QFETCH(QString, scale);
        QFETCH(QByteArray, stored);
        QFETCH(QString, accuracy);
        QFETCH(QByteArray, drawnWith);
        QFETCH(int, exitCode);
        QFETCH(QStringList, switches);
        writeAccuracy(stored);
        const QString file = path(QStringLiteral("plot.png"));
        QStringList arguments = {"--export", file,      "--scale",
                                 scale,      "--ratio", QString::number(qApp->devicePixelRatio())};
        if (!accuracy.isEmpty())
            arguments << "--accuracy" << accuracy;
        const ProgramRun run = runKurvo(arguments << switches << "--" << rows);
        QCOMPARE(run.exitCode, exitCode);
        QCOMPARE(accuracyFile(), "[GRAPH DRAWING]\nAccuracy=" + stored + "\n");

        writeAccuracy(drawnWith);
        QStringList choices;
        for (const QString &option : switches)
            choices << (option == "--join" ? QStringLiteral("mnuJoinPoints") : QStringLiteral("mnuGrid"));
        const QImage window = windowImage(rows, scale, choices);
        QCOMPARE(window.size(), QSize(577, 577) * qApp->devicePixelRatio());
        QCOMPARE(differentPixels(QImage(file), window), 0);
        // A failing row prints the text of the window's message box, after the program's name,
        // and its detail.
        QCOMPARE(boxes_.size(), exitCode);
        QString expected;
        if (!boxes_.isEmpty())
            expected = "kurvo: " + kurvo::ui::displayText(boxes_[0].prompt) + "\n"
                + kurvo::ui::displayText(boxes_[0].detail) + "\n";
        QCOMPARE(QString::fromUtf8(run.err), expected);
        QVERIFY(run.out.isEmpty());
    }

    void aFailingRowIsReportedOnStandardError()
    {
        const ProgramRun run = runKurvo(
            {"--export", path("failing.png"), "--accuracy=1", "x", "2 * x", "Sqr(-x)", "x"});
        QCOMPARE(run.exitCode, 1);
        QCOMPARE(QString::fromUtf8(run.err),
                 QStringLiteral("kurvo: There was an error in expression 3. The graph of expression 3 may not be "
                                "complete or may be incorrect. Any proceeding expression's graphs will not have been "
                                "drawn.\n"
                                "Invalid procedure call or argument: 'Sqr' (column 1 of the expression), at x = 10\n"));
        QVERIFY(QFile::exists(path("failing.png")));

        // A text that does not compile reaches no x: the detail says where in the text.
        const ProgramRun syntax = runKurvo({"--export", path("syntax.png"), "--accuracy=1", "x * * 2"});
        QCOMPARE(syntax.exitCode, 1);
        QVERIFY2(syntax.err.endsWith("\nSyntax error at column 5 of the expression, where it reads \"* 2\"\n"),
                 syntax.err.constData());
    }

    // The drawing's threads change nothing in the file or the messages: the densest
    // accuracy at scale 100, dots and joined points, a row that fails half way.
    void drawsTheSameBytesOnAnyNumberOfThreads()
    {
        const QStringList rows = {"Sin(x) * 50", "x * x", "Log(x) * 20 + x", "x"};
        for (const QStringList &join : {QStringList(), QStringList{"--join"}}) {
            QByteArray first;
            QByteArray firstErr;
            for (const char *threads : {"1", "2", "8"}) {
                QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
                environment.insert(QStringLiteral("KURVO_THREADS"), QString::fromLatin1(threads));
                const QString file = path(QStringLiteral("threads-%1.png").arg(QString::fromLatin1(threads)));
                const ProgramRun run = runKurvo(QStringList{"--export", file, "--scale", "100", "--accuracy", "3"}
                                                    + join + QStringList{"--"} + rows,
                                                environment);
                QCOMPARE(run.exitCode, 1);
                QFile png(file);
                QVERIFY(png.open(QIODevice::ReadOnly));
                const QByteArray bytes = png.readAll();
                if (first.isEmpty()) {
                    first = bytes;
                    firstErr = run.err;
                    continue;
                }
                QVERIFY2(bytes == first, threads);
                QCOMPARE(run.err, firstErr);
            }
        }
    }

    void wrongArgumentsAndUnwritableFiles()
    {
        const ProgramRun usage = runKurvo({"--export", path("a.png"), "--scale", "101", "x"});
        QCOMPARE(usage.exitCode, 2);
        QCOMPARE(usage.err,
                 QByteArray("kurvo: --scale takes a whole number from 1 to 100, not '101'\n"
                            "Try 'kurvo --help' for more information.\n"));
        QVERIFY(!QFile::exists(path("a.png")));

        // A second --export would silently win over the first.
        const ProgramRun twice = runKurvo({"--export", path("a.png"), "--export", path("b.png"), "x"});
        QCOMPARE(twice.exitCode, 2);
        QCOMPARE(QString::fromUtf8(twice.err),
                 "kurvo: --export is given twice ('" + path("a.png") + "' and '" + path("b.png")
                     + "'): give it once\nTry 'kurvo --help' for more information.\n");
        QVERIFY(!QFile::exists(path("a.png")) && !QFile::exists(path("b.png")));

        const QString nowhere = path("no such folder/a.png");
        const ProgramRun unwritable = runKurvo({"--export", nowhere, "x"});
        QCOMPARE(unwritable.exitCode, 3);
        // With the system's reason.
        QCOMPARE(QString::fromUtf8(unwritable.err),
                 "kurvo: could not write " + nowhere + ": No such file or directory\n");
    }

    // Over SSH or in a script: no display, no platform chosen.
    void needsNoDisplay()
    {
        const ProgramRun version = runKurvo({"--version"}, withoutDisplay());
        QCOMPARE(version.exitCode, 0);
        QCOMPARE(version.out, QByteArray("Kurvo 1.0.0\n"));
        QVERIFY(version.err.isEmpty());

        const ProgramRun help = runKurvo({"--help"}, withoutDisplay());
        QCOMPARE(help.exitCode, 0);
        QVERIFY(help.err.isEmpty());
        for (const char *option : {"--export FILE", "--rows ROWFILE", "--scale N", "--accuracy 1|2|3", "--ratio R",
                                   "--join", "--grid", "--help", "--version"})
            QVERIFY2(help.out.contains(option), option);

        const ProgramRun exported = runKurvo({"--export", path("headless.png"), "--accuracy", "1", "Sin(x)"},
                                             withoutDisplay());
        QCOMPARE(exported.exitCode, 0);
        QVERIFY2(exported.err.isEmpty(), exported.err.constData());
        QCOMPARE(QImage(path("headless.png")).size(), QSize(577, 577));
    }
};

QTEST_MAIN(ExportTest)
#include "export_test.moc"
