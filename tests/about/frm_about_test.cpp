/*
 * Qt tests for the about box. Each test opens it through showAbout, which runs a modal loop, and
 * acts on it from a zero-delay timer that fires inside that loop. Message boxes, fatal reports and
 * the system-information services are swapped for recorders and an empty in-memory registry in
 * initTestCase, and restored in cleanupTestCase. cleanup deletes the single instance, so every
 * test starts without a box.
 */
#include "about/frm_about.h"
#include "about/launcher.h"
#include "about/sys_info.h"
#include "memory_registry.h"
#include "ui/fatal_report.h"
#include "ui/message_box.h"

#include "kurvo/identity.h"

#include <QApplication>
#include <QFile>
#include <QFontInfo>
#include <QFontMetrics>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

#include <functional>
#include <vector>

using kurvo::about::frmAbout;

namespace {

// Records each program it is asked to start instead of starting it, so a test can check that
// nothing was launched.
class NoLauncher : public kurvo::about::Launcher {
public:
    void start(const QString &program) override { started.push_back(program); }
    std::vector<QString> started;
};

QLabel *label(frmAbout *box, const char *name)
{
    return box->findChild<QLabel *>(QLatin1String(name));
}

QString captionOf(frmAbout *box, const char *name)
{
    // Gives the label's composed text, which keeps carriage returns where the shown text has line
    // feeds.
    return frmAbout::caption(label(box, name));
}

} // namespace

class FrmAboutTest : public QObject {
    Q_OBJECT

private:
    enum HideWay { ClickOK, PressEnter, PressEsc };

    // Opens the box as a click on Picture2 does and runs `answer` inside its modal loop.
    // Gives whether the box was still showing afterwards; it is hidden then, so that the
    // opening returns.
    bool openAndAnswer(const std::function<void(frmAbout *)> &answer)
    {
        bool answered = false;
        bool leftOpen = false;
        // The timer fires only once showAbout has entered the box's modal loop, since showAbout
        // does not return while the box shows.
        QTimer::singleShot(0, this, [&] {
            // QPointer turns null if answer destroys the box, as close() does, so the checks after
            // answer stay valid.
            QPointer<frmAbout> box = frmAbout::instance();
            if (!box || !box->isVisible())
                return;
            answered = true;
            box->activateWindow();
            if (!QTest::qWaitForWindowActive(box))
                QTest::qFail("the about box did not become active", __FILE__, __LINE__);
            answer(box);
            if (box && box->isVisible()) {
                leftOpen = true;
                box->hide();
            }
        });
        kurvo::about::showAbout();
        // If the timer found no visible box, answer never ran, and the test fails here rather than
        // passing with no checks.
        if (!answered)
            QTest::qFail("the about box was not showing", __FILE__, __LINE__);
        return leftOpen;
    }

    std::vector<kurvo::ui::MsgBoxRequest> messages_;
    kurvo::about::MemoryRegistry emptyRegistry_;
    NoLauncher launcher_;

private slots:
    void initTestCase()
    {
        // Message boxes are recorded rather than shown, so no prompt blocks a test.
        kurvo::ui::setMsgBoxHandler([this](const kurvo::ui::MsgBoxRequest &request) { messages_.push_back(request); });
        // Any fatal report fails the running test with its message.
        kurvo::ui::setFatalReportHandler(
            [](const QString &message) { QFAIL(qPrintable(QStringLiteral("fatal error report: ") + message)); });
        // An empty registry and a recording launcher: the system-information button finds no tool
        // and starts nothing.
        kurvo::about::setSysInfoServices(&emptyRegistry_, &launcher_);
    }

    void cleanup()
    {
        // Leaves no instance for the next test, as texts() checks at its start; deleting a null
        // pointer does nothing.
        delete frmAbout::instance();
        messages_.clear();
    }

    void cleanupTestCase()
    {
        kurvo::about::setSysInfoServices(nullptr, nullptr);
        kurvo::ui::setMsgBoxHandler(nullptr);
        kurvo::ui::setFatalReportHandler(nullptr);
    }

    void texts()
    {
        QVERIFY(frmAbout::instance() == nullptr);
        // The box is hidden inside the answer; its texts are then read from the hidden instance,
        // which hiding keeps.
        openAndAnswer([](frmAbout *box) { box->hide(); });
        frmAbout *box = frmAbout::instance();
        QVERIFY(box);

        QCOMPARE(box->windowTitle(), QStringLiteral("About Kurvo"));
        QCOMPARE(captionOf(box, "lblTitle"), QStringLiteral("Kurvo"));
        QCOMPARE(captionOf(box, "lblVersion"),
                 QStringLiteral("Version: ") + QString::fromUtf8(kurvo::identity::kVersion));

        // Paragraphs are separated by two carriage returns; three are expected.
        const QStringList description = captionOf(box, "lblDescription").split(QStringLiteral("\r\r"));
        QCOMPARE(description.size(), 3);
        QCOMPARE(description[0],
                 QStringLiteral("A piece of software designed for plotting graphs and then making "
                                "comparisons between the graphs. Up to eight graphs can be plotted "
                                "at the same time."));
        QCOMPARE(description[1],
                 QStringLiteral("An example of the types of graphs possible: y = (x * x), or y = 2 * x "
                                "or y = Sin(x) etc......"));
        QVERIFY(description[2].contains(QString::fromUtf8(kurvo::identity::kAuthor)));
        QVERIFY(description[2].contains(QString::fromUtf8(kurvo::identity::kMaintainerContact)));

        const QStringList notices = captionOf(box, "lblDisclaimer").split(QStringLiteral("\r\r"));
        QCOMPARE(notices.size(), 5);
        QVERIFY(notices[2].contains(QStringLiteral("Kurvo's own built-in evaluator for VBScript expressions")));
        QVERIFY(notices[2].contains(QStringLiteral("no third-party script component")));

        // No line feed in the composed texts; shown, every carriage return is a line break.
        for (const char *name : {"lblTitle", "lblVersion", "lblDescription", "lblDisclaimer"}) {
            const QString composed = captionOf(box, name);
            QVERIFY2(!composed.contains(QLatin1Char('\n')), name);
            QCOMPARE(label(box, name)->text(), QString(composed).replace(QLatin1Char('\r'), QLatin1Char('\n')));
        }
    }

    // Every text fits its label at the box's font: wrapped at word boundaries within the
    // label's width, a new line at each carriage return, nothing cut off at the bottom.
    void everyTextFitsItsLabel()
    {
        openAndAnswer([](frmAbout *box) {
            QCOMPARE(box->font().pointSizeF(), 8.25);
            for (const char *name : {"lblTitle", "lblVersion", "lblDescription", "lblDisclaimer"}) {
                const QLabel *shown = label(box, name);
                QCOMPARE(QFontInfo(shown->font()).family(), QStringLiteral("Tahoma"));
                QVERIFY(shown->wordWrap());
                const QString text = QString(frmAbout::caption(shown)).replace(QLatin1Char('\r'), QLatin1Char('\n'));
                // contentsRect leaves out the label's margins, so the text must fit inside them.
                const QRect room = shown->contentsRect();
                // With TextWordWrap the rectangle wraps at word boundaries within room's width and
                // grows downwards, so text too long for the label gives a needed rectangle taller
                // than room.
                const QRect needed =
                    QFontMetrics(shown->font()).boundingRect(room, Qt::TextWordWrap | shown->alignment(), text);
                QVERIFY2(room.contains(needed),
                         qPrintable(QStringLiteral("%1 needs %2 x %3 pixels, it has %4 x %5")
                                        .arg(QLatin1String(name))
                                        .arg(needed.width())
                                        .arg(needed.height())
                                        .arg(room.width())
                                        .arg(room.height())));
            }
        });
    }

    // The package's copyright file states the notices as the box does.
    void packageCopyrightStatesTheNotices()
    {
        QFile copyright(QStringLiteral(KURVO_COPYRIGHT_FILE));
        QVERIFY2(copyright.open(QIODevice::ReadOnly), KURVO_COPYRIGHT_FILE);
        // simplified() turns each run of white space into one blank, so line breaks in the file
        // and carriage returns in the box compare equal.
        const QString terms = QString::fromUtf8(copyright.readAll()).simplified();
        openAndAnswer([&](frmAbout *box) {
            for (const QString &notice : captionOf(box, "lblDisclaimer").split(QStringLiteral("\r\r")))
                QVERIFY2(terms.contains(notice.simplified()), qPrintable(notice));
        });
    }

    void windowIsAFixedOwnerlessDialog()
    {
        openAndAnswer([](frmAbout *box) {
            QVERIFY(box->isModal());
            QVERIFY(!box->parentWidget());
            // Equal minimum and maximum sizes keep the box from being resized.
            QCOMPARE(box->size(), QSize(382, 407));
            QCOMPARE(box->minimumSize(), box->maximumSize());
            const Qt::WindowFlags flags = box->windowFlags();
            QVERIFY(flags & Qt::WindowCloseButtonHint);
            QVERIFY(
                !(flags
                  & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint | Qt::WindowContextHelpButtonHint)));
        });
    }

    void tabOrderAndDefaultButton()
    {
        openAndAnswer([](frmAbout *box) {
            QCOMPARE(box->focusWidget()->objectName(), QStringLiteral("cmdOK"));
            // From cmdOK, Tab goes to picIcon, cmdSysInfo and cmdOK, then wraps to picIcon, so
            // focus ends on a control that is not a button.
            for (const char *next : {"picIcon", "cmdSysInfo", "cmdOK", "picIcon"}) {
                QTest::keyClick(box->focusWidget(), Qt::Key_Tab);
                QCOMPARE(box->focusWidget()->objectName(), QLatin1String(next));
            }
            // Enter away from the buttons presses the default button, OK.
            QTest::keyClick(box->focusWidget(), Qt::Key_Return);
            QVERIFY(!box->isVisible());
        });
    }

    // Runs the hiding test once for each way: an OK click, Enter and Esc.
    void hidingKeepsTheBoxAndItsTexts_data()
    {
        QTest::addColumn<int>("way");
        QTest::newRow("OK") << int(ClickOK);
        QTest::newRow("Enter") << int(PressEnter);
        QTest::newRow("Esc") << int(PressEsc);
    }

    void hidingKeepsTheBoxAndItsTexts()
    {
        QFETCH(int, way);
        const bool leftOpen = openAndAnswer([way](frmAbout *box) {
            QWidget *focus = box->focusWidget();
            switch (way) {
            case ClickOK:
                QTest::mouseClick(box->findChild<QPushButton *>(QStringLiteral("cmdOK")), Qt::LeftButton);
                break;
            case PressEnter: QTest::keyClick(focus, Qt::Key_Enter); break;
            case PressEsc: QTest::keyClick(focus, Qt::Key_Escape); break;
            }
        });
        // Each way hides the box itself, so openAndAnswer never had to.
        QVERIFY(!leftOpen);
        QPointer<frmAbout> box = frmAbout::instance();
        QVERIFY(box);

        // Texts are filled only when the box is created: a mark left on a label survives.
        label(box, "lblVersion")->setText(QStringLiteral("mark"));
        // The same object shows again: after hiding, the box is reused, not rebuilt.
        openAndAnswer([&](frmAbout *shown) {
            QCOMPARE(shown, box.data());
            QCOMPARE(label(shown, "lblVersion")->text(), QStringLiteral("mark"));
        });
        QVERIFY(box);
    }

    void closeBoxDestroysAndTheNextOpeningRebuilds()
    {
        openAndAnswer([](frmAbout *box) {
            label(box, "lblVersion")->setText(QStringLiteral("mark"));
            // Unlike hide(), close() destroys the box, so instance() is null afterwards.
            box->close();
        });
        QVERIFY(frmAbout::instance() == nullptr);

        openAndAnswer([](frmAbout *box) {
            // A rebuilt box fills its texts afresh, so the mark is gone.
            QCOMPARE(label(box, "lblVersion")->text(),
                     QStringLiteral("Version: ") + QString::fromUtf8(kurvo::identity::kVersion));
        });
    }

    void systemInfoButtonReportsAndTheBoxStaysOpen()
    {
        const bool leftOpen = openAndAnswer([this](frmAbout *box) {
            // The access key presses the button as a short animated click.
            QTest::keyClick(box->focusWidget(), Qt::Key_S, Qt::AltModifier);
            // QTRY_COMPARE keeps processing events until the animated click has pressed the button
            // and the message has been recorded.
            QTRY_COMPARE(messages_.size(), std::size_t(1));
        });
        // The message does not close the box, so openAndAnswer had to hide it.
        QVERIFY(leftOpen);
        QCOMPARE(messages_.size(), std::size_t(1));
        QCOMPARE(messages_[0].prompt, QStringLiteral("System Information Is Unavailable At This Time"));
        QCOMPARE(messages_[0].style, 0);
        QCOMPARE(messages_[0].title, QStringLiteral("Kurvo"));
        // The registry is empty, so no tool is found and the launcher is never called.
        QVERIFY(launcher_.started.empty());
    }
};

// Builds the application object and runs each private slot as a test: initTestCase first, cleanup
// after each test and cleanupTestCase last.
QTEST_MAIN(FrmAboutTest)
#include "frm_about_test.moc"
