// Copy Plot and Save Plot As: the clipboard, the PNG file, a file that cannot be written,
// and both waiting for a drawing.
#include "window_fixture.h"

#include "app/plot_area.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QMenu>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

class Form1CopySaveTest : public QObject, protected kurvo::testing::WindowFixture {
    Q_OBJECT

private slots:
    void init() { setUpWindow(); }
    void cleanup() { tearDownWindow(); }

    // Copy Plot from the plot's context menu, or Ctrl+C anywhere in the window but in a text
    // box, which keeps copying its own text.
    void copyPlotPutsThePlotOnTheClipboard()
    {
        newForm();
        setRows({{0, "x * x"}});
        draw();
        form_->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(form_.get()));
        QClipboard *clipboard = QApplication::clipboard();
        const QImage plot = picture()->grab().toImage().convertToFormat(QImage::Format_RGB32);

        for (QWidget *focus : {static_cast<QWidget *>(picture()), control<QWidget>(QStringLiteral("Command1"))}) {
            clipboard->clear();
            focus->setFocus();
            QTest::keyClick(focus, Qt::Key_C, Qt::ControlModifier);
            QCOMPARE(clipboard->image().convertToFormat(QImage::Format_RGB32), plot);
        }

        text1(0)->setFocus();
        text1(0)->selectAll();
        QTest::keyClick(text1(0), Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(clipboard->text(), QStringLiteral("x * x"));
        QVERIFY(clipboard->image().isNull());
        combo()->setFocus();
        combo()->lineEdit()->selectAll();
        QTest::keyClick(combo(), Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(clipboard->text(), QStringLiteral("10"));

        // The context menu, opened over the plot's labels and points.
        QContextMenuEvent click(QContextMenuEvent::Mouse, QPoint(100, 100),
                                picture()->canvas()->mapToGlobal(QPoint(100, 100)));
        QApplication::sendEvent(picture()->canvas(), &click);
        auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        QVERIFY(menu);
        QStringList entries;
        for (QAction *action : menu->actions().mid(0, 2)) {
            QVERIFY(action->isEnabled());
            entries << action->text();
        }
        QCOMPARE(entries, QStringList({QStringLiteral("Copy Plot"), QStringLiteral("Save Plot As...")}));
        QTest::keyClick(menu, Qt::Key_Down);
        QTest::keyClick(menu, Qt::Key_Return);
        QTRY_COMPARE(clipboard->image().convertToFormat(QImage::Format_RGB32), plot);
        QTRY_VERIFY(!menu->isVisible());
    }

    // Save Plot As writes the plot as a PNG, adding the suffix to a name without one, and
    // offers the last folder again; Cancel does nothing.
    void savePlotAsWritesAPng()
    {
        QTemporaryDir dir;
        newForm();
        setRows({{0, "Sin(x)"}});
        draw();
        form_->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(form_.get()));
        const QImage plot = static_cast<PlotArea *>(picture())->plotImage().convertToFormat(QImage::Format_RGB32);

        const QStringList answers = {dir.filePath("curves"), dir.filePath("waves.png"), QString()};
        for (const QString &answer : answers) {
            saveAnswer_ = answer;
            QTest::keyClick(picture(), Qt::Key_S, Qt::ControlModifier);
        }
        QCOMPARE(saveRequests_.size(), 3);
        QCOMPARE(saveRequests_[0].filter, QStringLiteral("PNG image (*.png)"));
        QCOMPARE(saveRequests_[1].suggested, dir.filePath("plot.png"));
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList({"curves.png", "waves.png"}));
        for (const char *name : {"curves.png", "waves.png"})
            QCOMPARE(QImage(dir.filePath(name)).convertToFormat(QImage::Format_RGB32), plot);
        QVERIFY(boxes_.isEmpty());
    }

    // A file that cannot be written: a message names it and why, and nothing else changes.
    void savePlotAsReportsAFileItCannotWrite()
    {
        QTemporaryDir dir;
        QFile regular(dir.filePath("notes"));
        QVERIFY(regular.open(QIODevice::WriteOnly));
        regular.close();
        newForm();
        setRows({{0, "x"}});
        draw();
        const QImage before = picture()->image();
        const QString status = label(QStringLiteral("Label1"))->text();

        // Under a regular file no folder can be made, whoever runs the test.
        saveAnswer_ = dir.filePath("notes/plot.png");
        control<QAction>(QStringLiteral("mnuSavePlotAs"))->trigger();
        QCOMPARE(boxes_.size(), 1);
        QCOMPARE(boxes_[0].title, QStringLiteral("Kurvo"));
        QCOMPARE(boxes_[0].style, 48);
        QVERIFY2(boxes_[0].prompt.startsWith("The plot could not be saved as " + QDir::toNativeSeparators(saveAnswer_)
                                             + "\r\r"),
                 qPrintable(boxes_[0].prompt));
        QVERIFY(boxes_[0].prompt.size() > boxes_[0].prompt.indexOf("\r\r") + 2); // the reason follows
        QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList({"notes"}));
        QCOMPARE(QFileInfo(regular).size(), 0);
        QCOMPARE(picture()->image(), before);
        QCOMPARE(label(QStringLiteral("Label1"))->text(), status);
    }

    // Like every other control, copying and saving wait while a drawing runs.
    void copyAndSaveWaitForADrawing()
    {
        newForm();
        setRows({{0, "x"}, {1, "x"}});
        QApplication::clipboard()->setText(QStringLiteral("before"));
        auto *copy = control<QAction>(QStringLiteral("mnuCopyPlot"));
        auto *save = control<QAction>(QStringLiteral("mnuSavePlotAs"));
        bool seen = false;
        QTimer::singleShot(0, [&] {
            seen = true;
            QVERIFY(!copy->isEnabled());
            QVERIFY(!save->isEnabled());
            QTest::keyClick(picture(), Qt::Key_C, Qt::ControlModifier);
            QTest::keyClick(picture(), Qt::Key_S, Qt::ControlModifier);
        });
        form_->Command1_Click();
        QVERIFY(seen);
        QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("before"));
        QVERIFY(saveRequests_.isEmpty());
        QVERIFY(copy->isEnabled());
        QVERIFY(save->isEnabled());
    }
};

QTEST_MAIN(Form1CopySaveTest)
#include "form1_copy_save_test.moc"
