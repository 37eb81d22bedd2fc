// `kurvo --export --rows`: the built program draws a row file as the same rows given as
// expressions, with the command line's expressions and --scale over the file's; a row file
// that cannot be used writes nothing. Also the options that are neither Kurvo's nor Qt's, and
// the window without any display.
#include "program_run.h"

#include "settings/row_file.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QTest>

#include <string>
#include <utility>
#include <vector>

Q_DECLARE_METATYPE(kurvo::RowSet)

using kurvo::testing::kurvoProgram;
using kurvo::testing::ProgramRun;
using kurvo::testing::runKurvo;
using kurvo::testing::runProgram;

namespace {

// Runs the program with its descriptor 3 as its standard output, so that the first-paint
// mark (KURVO_EXIT_AFTER_FIRST_PAINT=3) comes out there.
ProgramRun runMarkingFirstPaint(const QStringList &arguments, const QProcessEnvironment &environment)
{
    return runProgram(QStringLiteral("/bin/sh"),
                      QStringList{"-c", R"(exec "$0" "$@" 3>&1)", kurvoProgram()} + arguments, environment);
}

// No display of any kind, no platform chosen, and a settings folder of the test's own.
QProcessEnvironment withoutDisplay(const QString &configFolder)
{
    QProcessEnvironment environment = kurvo::testing::withoutDisplay();
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), configFolder);
    return environment;
}

kurvo::RowSet rowSet(const std::string &scale, const std::vector<std::pair<std::string, bool>> &rows)
{
    kurvo::RowSet set;
    set.scale = scale;
    for (std::size_t i = 0; i < rows.size(); ++i)
        set.rows.at(i) = {rows[i].first, rows[i].second};
    return set;
}

} // namespace

class ExportRowsTest : public QObject {
    Q_OBJECT

private:
    QTemporaryDir dir_;

    QString path(const QString &name) const { return QDir(dir_.path()).filePath(name); }
    ProgramRun run(const QStringList &arguments) const { return runKurvo(arguments, withoutDisplay(dir_.path())); }

private slots:
    void drawsTheRowFileAsItsTickedRows_data()
    {
        // The file: row 1 ticked; rows 2 and 3 unticked, and row 2 would fail if drawn.
        const auto file = rowSet("5", {{"x / 2", true}, {"Sqr(-x)", false}, {"Abs(x) - 1", false}});
        QTest::addColumn<kurvo::RowSet>("file");
        QTest::addColumn<QStringList>("withRows"); // arguments after --rows FILE
        QTest::addColumn<QStringList>("plain");    // the same drawing without a row file
        QTest::addColumn<int>("exitCode");
        QTest::newRow("the file alone") << file << QStringList{} << QStringList{"--scale", "5", "x / 2"} << 0;
        QTest::newRow("expressions replace rows from the top, ticked")
            << file << QStringList{"Sin(x)", "x * x"} << QStringList{"--scale", "5", "Sin(x)", "x * x"} << 0;
        QTest::newRow("--scale wins over the file's")
            << file << QStringList{"--scale", "3"} << QStringList{"--scale", "3", "x / 2"} << 0;
        auto refusedScale = file;
        refusedScale.scale = "abc";
        QTest::newRow("a scale the box refuses leaves 10")
            << refusedScale << QStringList{} << QStringList{"--scale", "10", "x / 2"} << 0;
        const auto failing = rowSet("7", {{"x", true}, {"Sqr(-x)", true}, {"x * x", true}});
        QTest::newRow("a ticked failing row")
            << failing << QStringList{} << QStringList{"--scale", "7", "x", "Sqr(-x)", "x * x"} << 1;
    }
    void drawsTheRowFileAsItsTickedRows()
    {
        QFETCH(kurvo::RowSet, file);
        QFETCH(QStringList, withRows);
        QFETCH(QStringList, plain);
        QFETCH(int, exitCode);
        QVERIFY(dir_.isValid());
        const QString rows = path(QStringLiteral("rows.kurvo"));
        QCOMPARE(kurvo::settings::writeRowFile(file, rows), std::nullopt);

        const ProgramRun fromFile = run(QStringList{"--accuracy", "1", "--export", path("rows.png"), "--rows", rows}
                                        << withRows);
        const ProgramRun fromArguments = run(QStringList{"--accuracy", "1", "--export", path("plain.png")} << plain);
        QCOMPARE(fromFile.exitCode, exitCode);
        QCOMPARE(fromArguments.exitCode, exitCode);
        QCOMPARE(fromFile.err, fromArguments.err);
        const QImage image(path("rows.png"));
        QCOMPARE(image.size(), QSize(577, 577));
        QCOMPARE(image, QImage(path("plain.png")));
    }

    void aRowFileThatCannotBeUsedWritesNothing_data()
    {
        QTest::addColumn<QByteArray>("bytes"); // none: no file at all
        QTest::newRow("missing") << QByteArray();
        QTest::newRow("empty") << QByteArray("\n");
        QTest::newRow("not JSON") << QByteArray("{\n  \"format\": \"kurvo-rows\",\n  oops\n}\n");
        QTest::newRow("newer") << QByteArray(R"({"format": "kurvo-rows", "version": 2})");
    }
    void aRowFileThatCannotBeUsedWritesNothing()
    {
        QFETCH(QByteArray, bytes);
        QVERIFY(dir_.isValid());
        const QString rows = path(QStringLiteral("bad.kurvo"));
        QFile::remove(rows);
        if (!bytes.isEmpty()) {
            QFile file(rows);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(bytes);
        }
        const QString image = path(QStringLiteral("never.png"));
        const ProgramRun refused = run({"--export", image, "--rows", rows, "x"});
        QCOMPARE(refused.exitCode, 2);
        const QString message = kurvo::settings::readRowFile(rows).error;
        QVERIFY(!message.isEmpty());
        QCOMPARE(QString::fromUtf8(refused.err), "kurvo: " + message + "\n");
        QVERIFY(refused.out.isEmpty());
        QVERIFY(!QFile::exists(image));
    }

    // Refused before Qt looks for a display; Qt's own options still reach Qt.
    void optionsThatAreNeitherKurvosNorQts()
    {
        QVERIFY(dir_.isValid());
        for (const QStringList &arguments : {QStringList{"--bogus"}, QStringList{"--expor", path("f.png"), "x"}}) {
            const ProgramRun refused = run(arguments);
            QCOMPARE(refused.exitCode, 2);
            QCOMPARE(refused.err,
                     "kurvo: unknown option " + arguments[0].toUtf8() + "\nTry 'kurvo --help' for more information.\n");
            QVERIFY(refused.out.isEmpty());
        }
        QVERIFY(!QFile::exists(path("f.png")));

        QProcessEnvironment environment = withoutDisplay(dir_.path());
        environment.insert(QStringLiteral("KURVO_EXIT_AFTER_FIRST_PAINT"), QStringLiteral("3"));
        const ProgramRun window = runMarkingFirstPaint({"-platform", "offscreen", "--reverse", "-style=fusion"},
                                                       environment);
        QCOMPARE(window.exitCode, 0);
        QCOMPARE(window.out, QByteArray("\n"));
    }

    // Instead of Qt's abort, one line that says what is missing and what works without it.
    void theWindowWithoutADisplaySaysSo()
    {
        for (const QStringList &arguments : {QStringList{}, QStringList{"curves.kurvo"}}) {
            const ProgramRun refused = runKurvo(arguments, QProcessEnvironment());
            QCOMPARE(refused.exitCode, 1);
            QCOMPARE(refused.err,
                     QByteArray("kurvo: the window needs a display (DISPLAY or WAYLAND_DISPLAY); "
                                "'kurvo --export FILE' draws into an image without one.\n"));
            QVERIFY(refused.out.isEmpty());
        }
    }
};

QTEST_MAIN(ExportRowsTest)
#include "export_rows_test.moc"
