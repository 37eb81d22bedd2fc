// `kurvo --export` against the window: the built program draws the same rows as a Form1
// in this process, and its image must equal the window's plot image pixel for pixel. Run
// a second time at a device pixel ratio of 2. Also the exit statuses and messages, and the
// forms that need no display.
#include "app/form1.h"
#include "app/plot_area.h"

#include "ui/expression_box.h"
#include "ui/message_box.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace {

struct Run {
    int exitCode = -1;
    QByteArray out, err;
};

// The built program, with the environment given or this process's own.
Run runKurvo(const QStringList &arguments,
             const QProcessEnvironment &environment = QProcessEnvironment::systemEnvironment())
{
    QProcess process;
    process.setProcessEnvironment(environment);
    process.start(QStringLiteral(KURVO_BINARY), arguments);
    if (!process.waitForFinished(120000))
        qFatal("kurvo did not finish");
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1, process.readAllStandardOutput(),
            process.readAllStandardError()};
}

// No display of any kind, and no platform chosen.
QProcessEnvironment withoutDisplay()
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char *name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "QT_SCALE_FACTOR"})
        environment.remove(QLatin1String(name));
    return environment;
}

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

class ExportTest : public QObject {
    Q_OBJECT

private:
    QTemporaryDir dir_;
    std::unique_ptr<Form1> form_;
    QList<kurvo::ui::MsgBoxRequest> boxes_;

    QString path(const QString &name) const { return QDir(dir_.path()).filePath(name); }

    void writeAccuracy(const QByteArray &value)
    {
        QFile file(path(QStringLiteral("kurvo.ini")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("[GRAPH DRAWING]\nAccuracy=" + value + "\n");
    }

    QByteArray accuracyFile() const
    {
        QFile file(path(QStringLiteral("kurvo.ini")));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // The window's plot image after drawing the rows at the scale, typed and clicked.
    // With the context menu's checkable items named in `choices` turned on for the drawing.
    QImage windowImage(const QStringList &rows, const QString &scale, const QStringList &choices = {})
    {
        form_ = std::make_unique<Form1>();
        form_->show();
        if (!QTest::qWaitForWindowExposed(form_.get()))
            qFatal("no window");
        auto *combo = form_->findChild<QComboBox *>(QStringLiteral("Combo1"));
        combo->lineEdit()->selectAll();
        combo->lineEdit()->insert(scale);
        for (int i = 0; i < 8; ++i) {
            auto *tick = form_->findChild<QCheckBox *>(QStringLiteral("Check1(%1)").arg(i));
            if (tick->isChecked() != (i < rows.size()))
                QTest::mouseClick(tick, Qt::LeftButton, {}, QPoint(4, 10));
            if (i < rows.size())
                form_->findChild<kurvo::ui::ExpressionBox *>(QStringLiteral("Text1(%1)").arg(i))->setText(rows[i]);
        }
        for (const QString &choice : choices)
            form_->findChild<QAction *>(choice)->trigger();
        QTest::mouseClick(form_->findChild<QPushButton *>(QStringLiteral("Command1")), Qt::LeftButton);
        auto *area = dynamic_cast<PlotArea *>(form_->findChild<kurvo::ui::PlotSurface *>(QStringLiteral("Picture1")));
        const QImage image = area->plotImage();
        // Off again for the next window.
        for (const QString &choice : choices)
            form_->findChild<QAction *>(choice)->setChecked(false);
        return image;
    }

private slots:
    void init()
    {
        QVERIFY(dir_.isValid());
        qputenv("XDG_CONFIG_HOME", dir_.path().toLocal8Bit());
        boxes_.clear();
        kurvo::ui::setMsgBoxHandler([this](const kurvo::ui::MsgBoxRequest &r) { boxes_ << r; });
    }

    void cleanup() { form_.reset(); }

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
        const Run run = runKurvo(arguments << switches << "--" << rows);
        QCOMPARE(run.exitCode, exitCode);
        QCOMPARE(accuracyFile(), "[GRAPH DRAWING]\nAccuracy=" + stored + "\n");

        writeAccuracy(drawnWith);
        QStringList choices;
        for (const QString &option : switches)
            choices << (option == "--join" ? QStringLiteral("mnuJoinPoints") : QStringLiteral("mnuGrid"));
        const QImage window = windowImage(rows, scale, choices);
        QCOMPARE(window.size(), QSize(577, 577) * qApp->devicePixelRatio());
        QCOMPARE(differentPixels(QImage(file), window), 0);
        // A failing row prints the text of the window's message box and its detail.
        QCOMPARE(boxes_.size(), exitCode);
        const QString expected = boxes_.isEmpty()
            ? QString()
            : kurvo::ui::displayText(boxes_[0].prompt) + "\n" + kurvo::ui::displayText(boxes_[0].detail) + "\n";
        QCOMPARE(QString::fromUtf8(run.err), expected);
        QVERIFY(run.out.isEmpty());
    }

    void aFailingRowIsReportedOnStandardError()
    {
        const Run run = runKurvo({"--export", path("failing.png"), "--accuracy=1", "x", "2 * x", "Sqr(-x)", "x"});
        QCOMPARE(run.exitCode, 1);
        QCOMPARE(QString::fromUtf8(run.err),
                 QStringLiteral("There was an error in expression 3. The graph of expression 3 may not be complete "
                                "or may be incorrect. Any proceeding expression's graphs will not have been drawn.\n"
                                "Invalid procedure call or argument: 'Sqr' (column 1 of the expression), at x = 10\n"));
        QVERIFY(QFile::exists(path("failing.png")));
    }

    void wrongArgumentsAndUnwritableFiles()
    {
        const Run usage = runKurvo({"--export", path("a.png"), "--scale", "101", "x"});
        QCOMPARE(usage.exitCode, 2);
        QCOMPARE(usage.err,
                 QByteArray("kurvo: --scale takes a whole number from 1 to 100, not '101'\n"
                            "Try 'kurvo --help' for more information.\n"));
        QVERIFY(!QFile::exists(path("a.png")));

        const QString nowhere = path("no such folder/a.png");
        const Run unwritable = runKurvo({"--export", nowhere, "x"});
        QCOMPARE(unwritable.exitCode, 3);
        // With the system's reason.
        QCOMPARE(QString::fromUtf8(unwritable.err),
                 "kurvo: could not write " + nowhere + ": No such file or directory\n");
    }

    // Over SSH or in a script: no display, no platform chosen.
    void needsNoDisplay()
    {
        const Run version = runKurvo({"--version"}, withoutDisplay());
        QCOMPARE(version.exitCode, 0);
        QCOMPARE(version.out, QByteArray("Kurvo 1.0.0\n"));
        QVERIFY(version.err.isEmpty());

        const Run help = runKurvo({"--help"}, withoutDisplay());
        QCOMPARE(help.exitCode, 0);
        QVERIFY(help.err.isEmpty());
        for (const char *option : {"--export FILE", "--rows ROWFILE", "--scale N", "--accuracy 1|2|3", "--ratio R",
                                   "--join", "--grid", "--help", "--version"})
            QVERIFY2(help.out.contains(option), option);

        const Run exported = runKurvo({"--export", path("headless.png"), "--accuracy", "1", "Sin(x)"},
                                      withoutDisplay());
        QCOMPARE(exported.exitCode, 0);
        QVERIFY2(exported.err.isEmpty(), exported.err.constData());
        QCOMPARE(QImage(path("headless.png")).size(), QSize(577, 577));
    }
};

QTEST_MAIN(ExportTest)
#include "export_test.moc"
