// Hundreds of drawings and dialog openings must leave the live heap and the set of widgets
// where they were after the first few: whatever one round allocates, it gives back.

#include "window_fixture.h"

#include "about/frm_about.h"
#include "settings/frm_options.h"
#include "ui/fatal_report.h"
#include "ui/message_box.h"

#include <QApplication>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <cstddef>
#include <functional>

#if defined(__SANITIZE_ADDRESS__)
#define KURVO_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define KURVO_ASAN 1
#endif
#endif

#ifdef KURVO_ASAN
// From the sanitizer runtime; GCC ships no header for it.
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();
#else
#include <malloc.h>
#endif

namespace {

// Bytes the program holds on the heap right now. ASan's quarantine counts as freed; glibc
// counts the chunks in its per-thread cache as in use, so CMake runs this test with that
// cache off.
std::size_t liveHeapBytes()
{
#ifdef KURVO_ASAN
    return __sanitizer_get_current_allocated_bytes();
#else
    const struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd;
#endif
}

// Deferred deletions and posted events belong to the round that caused them.
void settle()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

const char *const kRows[8] = {
    "x", "(x * x)", "2 * x", "Sin(x)", "Cos(x) * 3", "x / 2 + 1", "Abs(x) - 5", "Sqr(Abs(x))",
};

// The offscreen platform says so at every opening of a dialog; hundreds of those would
// bury any real message.
QtMessageHandler testlibHandler = nullptr;
void dropRaiseWarnings(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (message != QLatin1String("This plugin does not support raise()"))
        testlibHandler(type, context, message);
}

// A round that leaked would grow the heap by at least this much over the measured rounds;
// the first rounds fill Qt's caches and are not measured.
std::size_t allowedGrowth()
{
    std::size_t bytes = 16 * 1024;
#ifndef KURVO_ASAN
    // Run by hand with glibc's cache on: allow for what the cache can hold.
    if (!qgetenv("GLIBC_TUNABLES").contains("glibc.malloc.tcache_count=0"))
        bytes += 1024 * 1024;
#endif
    return bytes;
}

} // namespace

class LongUseTest : public QObject, protected kurvo::testing::WindowFixture {
    Q_OBJECT

private:
    // Counted, not kept: a list of them would grow the heap this test measures.
    int boxCount_ = 0;
    int fatalReportCount_ = 0;

    // Clicks the opener and, once the modal dialog it opens is up, hands it to the answer;
    // returns when the dialog's own event loop has ended.
    template <typename Dialog>
    bool answerModal(QWidget *opener, Dialog *(*live)(), const std::function<void(Dialog *)> &answer)
    {
        bool answered = false;
        QTimer poll;
        poll.setInterval(0);
        connect(&poll, &QTimer::timeout, this, [&] {
            Dialog *dialog = live();
            if (!dialog || !dialog->isVisible() || QApplication::activeModalWidget() != dialog)
                return;
            poll.stop();
            answered = true;
            answer(dialog);
        });
        poll.start();
        QTest::mouseClick(opener, Qt::LeftButton);
        poll.stop();
        return answered;
    }

    // One of three ways out of the speed dialog: Apply, Cancel, or its close box.
    bool useSpeedDialog(int way)
    {
        return answerModal<kurvo::settings::frmOptions>(
            control<QPushButton>(QStringLiteral("Command4")), &kurvo::settings::frmOptions::instance,
            [&](kurvo::settings::frmOptions *dialog) {
                if (way == 0)
                    control<QPushButton>(dialog, QStringLiteral("Command2"))->click();
                else if (way == 1)
                    control<QPushButton>(dialog, QStringLiteral("Command1"))->click();
                else
                    dialog->close();
            });
    }

    // OK, or the about box's close box.
    bool useAboutBox(int way)
    {
        return answerModal<kurvo::about::frmAbout>(control<QWidget>(QStringLiteral("Picture2")),
                                                   &kurvo::about::frmAbout::instance, [&](kurvo::about::frmAbout *box) {
                                                       if (way == 0)
                                                           control<QPushButton>(box, QStringLiteral("cmdOK"))->click();
                                                       else
                                                           box->close();
                                                   });
    }

private slots:
    void initTestCase()
    {
        testlibHandler = qInstallMessageHandler(dropRaiseWarnings);
        setUpWindow();
        kurvo::ui::setMsgBoxHandler([this](const kurvo::ui::MsgBoxRequest &) { ++boxCount_; });
        kurvo::ui::setFatalReportHandler([this](const QString &) { ++fatalReportCount_; });
        // The middle accuracy: 2,001 samples a row keeps hundreds of drawings quick.
        writeAccuracy("2");

        newForm();
        QMap<int, QString> rows;
        for (int i = 0; i < 8; ++i)
            rows.insert(i, QString::fromLatin1(kRows[i]));
        setRows(rows);
    }

    void cleanupTestCase()
    {
        tearDownWindow();
        qInstallMessageHandler(testlibHandler);
    }

    // Each round draws the eight rows three times (draw, zoom in, zoom out); every tenth
    // round one row fails, so the error path with its message runs too.
    void drawingOverAndOverHoldsNoMoreMemory()
    {
        auto *failing = control<kurvo::ui::ExpressionBox>(QStringLiteral("Text1(5)"));
        auto round = [&](int n) {
            const bool fail = n % 10 == 0;
            if (fail)
                failing->setText(QStringLiteral("Log(x - 20)"));
            QTest::mouseClick(control<QPushButton>(QStringLiteral("Command1")), Qt::LeftButton);
            QTest::mouseClick(control<QToolButton>(QStringLiteral("Command2")), Qt::LeftButton);
            QTest::mouseClick(control<QToolButton>(QStringLiteral("Command3")), Qt::LeftButton);
            if (fail) {
                QVERIFY(status().startsWith(QStringLiteral("Graph(s) Incomplete")));
                failing->setText(QString::fromLatin1(kRows[5]));
            } else {
                QCOMPARE(status(), QStringLiteral("Graph(s) Complete, READY..."));
            }
            settle();
        };

        for (int n = 0; n < 20 && !QTest::currentTestFailed(); ++n)
            round(n);
        const int widgets = QApplication::allWidgets().size();
        const int boxesBefore = boxCount_;
        const std::size_t before = liveHeapBytes();
        for (int n = 20; n < 120 && !QTest::currentTestFailed(); ++n)
            round(n);
        if (QTest::currentTestFailed())
            return;
        const std::size_t after = liveHeapBytes();

        QCOMPARE(QApplication::allWidgets().size(), widgets);
        QCOMPARE(boxCount_ - boxesBefore, 3 * 10); // three failing drawings in each failing round
        QCOMPARE(fatalReportCount_, 0);
        QVERIFY2(after <= before + allowedGrowth(),
                 qPrintable(QStringLiteral("live heap grew by %1 bytes over 300 drawings").arg(after - before)));
    }

    // Both dialogs, every way out of each: the hidden ones are reused, the closed ones are
    // destroyed, and nothing of them stays behind.
    void dialogsOpenedAndClosedOverAndOverHoldNoMoreMemory()
    {
        const int boxes = boxCount_;
        auto round = [&](int n) {
            QVERIFY(useSpeedDialog(n % 3));
            QVERIFY(useAboutBox(n % 2));
            settle();
        };

        for (int n = 0; n < 12 && !QTest::currentTestFailed(); ++n)
            round(n);
        const int widgets = QApplication::allWidgets().size();
        const std::size_t before = liveHeapBytes();
        for (int n = 12; n < 312 && !QTest::currentTestFailed(); ++n)
            round(n);
        if (QTest::currentTestFailed())
            return;
        const std::size_t after = liveHeapBytes();

        // 312 rounds end on the close box of both, so neither dialog is alive.
        QCOMPARE(kurvo::settings::frmOptions::instance(), nullptr);
        QCOMPARE(kurvo::about::frmAbout::instance(), nullptr);
        QCOMPARE(QApplication::allWidgets().size(), widgets);
        QCOMPARE(boxCount_, boxes);
        QCOMPARE(fatalReportCount_, 0);
        QVERIFY2(
            after <= before + allowedGrowth(),
            qPrintable(
                QStringLiteral("live heap grew by %1 bytes over 300 openings of each dialog").arg(after - before)));
        // A hundred Applies later the window still draws.
        QTest::mouseClick(control<QPushButton>(QStringLiteral("Command1")), Qt::LeftButton);
        QCOMPARE(status(), QStringLiteral("Graph(s) Complete, READY..."));
    }
};

QTEST_MAIN(LongUseTest)
#include "long_use_test.moc"
