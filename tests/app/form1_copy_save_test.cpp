// Copy Plot and Save Plot As: the clipboard, the PNG, SVG and PDF files, a file that cannot
// be written or has an unknown suffix, the key of Legend in Copies, and both waiting for a
// drawing.
#include "window_fixture.h"

#include "app/plot_area.h"
#include "settings/choices.h"
#include "ui/image_file.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QMenu>
#include <QScopeGuard>
#include <QSvgRenderer>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <unistd.h>

#include <sys/stat.h>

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
        // The whole menu in its order; copying and saving are ready.
        QStringList entries;
        for (QAction *action : menu->actions())
            entries << action->text();
        QCOMPARE(entries,
                 QStringList({QStringLiteral("Copy Plot"),
                              QStringLiteral("Save Plot As..."),
                              QString(),
                              QStringLiteral("Open Rows..."),
                              QStringLiteral("Save Rows As..."),
                              QStringLiteral("Recent Rows"),
                              QString(),
                              QStringLiteral("Show Values"),
                              QStringLiteral("Copy Values"),
                              QStringLiteral("Table of Values..."),
                              QString(),
                              QStringLiteral("Points of Interest"),
                              QStringLiteral("Points of Interest..."),
                              QStringLiteral("Area..."),
                              QString(),
                              QStringLiteral("Join Points"),
                              QStringLiteral("Grid"),
                              QStringLiteral("Legend in Copies"),
                              QStringLiteral("Draw as You Type"),
                              QString(),
                              QStringLiteral("Reopen Last Rows at Start")}));
        QVERIFY(menu->actions().at(0)->isEnabled());
        QVERIFY(menu->actions().at(1)->isEnabled());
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
        QCOMPARE(saveRequests_[0].filter, QStringLiteral("PNG image (*.png);;SVG image (*.svg);;PDF document (*.pdf)"));
        QCOMPARE(saveRequests_[1].suggested, dir.filePath("plot.png"));
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList({"curves.png", "waves.png"}));
        for (const char *name : {"curves.png", "waves.png"})
            QCOMPARE(QImage(dir.filePath(name)).convertToFormat(QImage::Format_RGB32), plot);
        QVERIFY(boxes_.isEmpty());
    }

    // The suffix chooses the format in any case; another suffix is refused with a message
    // and nothing is written.
    void savePlotAsChoosesTheFormatBySuffix()
    {
        QTemporaryDir dir;
        newForm();
        setRows({{0, "Sin(x)"}});
        draw();
        for (const char *name : {"curves.svg", "curves.PDF", "curves.gif"}) {
            saveAnswer_ = dir.filePath(name);
            control<QAction>(QStringLiteral("mnuSavePlotAs"))->trigger();
        }
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList({"curves.PDF", "curves.svg"}));
        QSvgRenderer svg(dir.filePath("curves.svg"));
        QVERIFY(svg.isValid());
        QCOMPARE(svg.viewBox(), QRect(0, 0, 577, 577));
        QFile pdf(dir.filePath("curves.PDF"));
        QVERIFY(pdf.open(QIODevice::ReadOnly));
        QVERIFY(pdf.readAll().startsWith("%PDF-"));
        QCOMPARE(boxes_.size(), 1);
        QCOMPARE(boxes_[0].style, 48);
        QCOMPARE(boxes_[0].prompt,
                 "The plot could not be saved as " + QDir::toNativeSeparators(dir.filePath("curves.gif")) + "\r\r"
                     + kurvo::ui::imageSuffixRule());
    }

    // Legend in Copies: kept in the choices file, it adds the key of the drawn rows below
    // the plot in copies and saved files; the window's plot stays as it is.
    void legendInCopiesAddsTheKeyToCopiesOnly()
    {
        QTemporaryDir dir;
        newForm();
        setRows({{0, "x * x"}, {2, "Cos(x)"}, {5, ""}});
        draw();
        auto *legend = control<QAction>(QStringLiteral("mnuLegendInCopies"));
        QVERIFY(legend->isCheckable());
        QVERIFY(!legend->isChecked());
        const QImage plot = picture()->grab().toImage().convertToFormat(QImage::Format_RGB32);

        legend->trigger();
        QVERIFY(kurvo::settings::choice(kurvo::settings::Choice::LegendInCopies));
        control<QAction>(QStringLiteral("mnuCopyPlot"))->trigger();
        saveAnswer_ = dir.filePath("key.png");
        control<QAction>(QStringLiteral("mnuSavePlotAs"))->trigger();
        const QImage copy = QApplication::clipboard()->image().convertToFormat(QImage::Format_RGB32);
        // Rows 1 and 3; row 6 is ticked but has no text.
        QCOMPARE(copy.size(), QSize(577, 577 + 8 + 2 * 17 + 8) * qApp->devicePixelRatio());
        QCOMPARE(copy.copy(QRect(QPoint(0, 0), plot.size())), plot);
        QCOMPARE(QImage(dir.filePath("key.png")).convertToFormat(QImage::Format_RGB32), copy);
        QCOMPARE(picture()->grab().toImage().convertToFormat(QImage::Format_RGB32), plot);
        const QImage key = copy.copy(0, plot.height(), copy.width(), copy.height() - plot.height());
        for (const QColor &swatch : {QColor(Qt::black), QColor(0x00, 0xC0, 0x00)}) {
            int pixels = 0;
            for (int y = 0; y < key.height(); ++y)
                for (int x = 0; x < key.width(); ++x)
                    pixels += key.pixelColor(x, y) == swatch;
            QVERIFY2(pixels >= 100, qPrintable(swatch.name()));
        }

        // Kept for the next window, whose menu shows it; turned off, copies are the plot.
        form_.reset();
        newForm();
        setRows({{0, "x"}});
        draw();
        auto *menu = control<QMenu>(QStringLiteral("mnuPlot"));
        QMetaObject::invokeMethod(menu, "aboutToShow");
        legend = control<QAction>(QStringLiteral("mnuLegendInCopies"));
        QVERIFY(legend->isChecked());
        legend->trigger();
        QVERIFY(!kurvo::settings::choice(kurvo::settings::Choice::LegendInCopies));
        control<QAction>(QStringLiteral("mnuCopyPlot"))->trigger();
        QCOMPARE(QApplication::clipboard()->image().size(), QSize(577, 577) * qApp->devicePixelRatio());
        QVERIFY(boxes_.isEmpty());
    }

    // A choice its file cannot keep is undone in the menu, and stays undone each time the
    // menu reads the file again, in this window and the next.
    void legendInCopiesThatCannotBeKeptStaysAsBefore()
    {
        if (geteuid() == 0)
            QSKIP("root writes through a read-only folder");
        QVERIFY(kurvo::settings::setChoice(kurvo::settings::Choice::LegendInCopies, true));
        const QString folder = QFileInfo(kurvo::settings::choicesFilePath()).absolutePath();
        QVERIFY(QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner));
        const auto writable = qScopeGuard(
            [&] { QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner); });
        newForm();
        auto *menu = control<QMenu>(QStringLiteral("mnuPlot"));
        auto *legend = control<QAction>(QStringLiteral("mnuLegendInCopies"));
        QMetaObject::invokeMethod(menu, "aboutToShow");
        QVERIFY(legend->isChecked());
        legend->trigger();
        QVERIFY(legend->isChecked());
        QCOMPARE(boxes_.size(), 1);
        QVERIFY2(boxes_[0].prompt.startsWith("The choice could not be kept in "), qPrintable(boxes_[0].prompt));
        QMetaObject::invokeMethod(menu, "aboutToShow");
        QVERIFY(legend->isChecked());

        form_.reset();
        newForm();
        QMetaObject::invokeMethod(control<QMenu>(QStringLiteral("mnuPlot")), "aboutToShow");
        QVERIFY(control<QAction>(QStringLiteral("mnuLegendInCopies"))->isChecked());
        QCOMPARE(boxes_.size(), 1);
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

        // What is no regular file says what it is; a named pipe that nothing reads fails at
        // once rather than hold the window.
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("folder.png")));
        QCOMPARE(mkfifo(QFile::encodeName(dir.filePath("pipe.png")).constData(), 0600), 0);
        const std::pair<QString, QString> refused[] = {
            {dir.filePath("folder.png"), QStringLiteral("Is a folder, not a regular file")},
            {dir.filePath("pipe.png"), QStringLiteral("Nothing reads from the named pipe")},
        };
        for (const auto &[file, reason] : refused) {
            boxes_.clear();
            saveAnswer_ = file;
            control<QAction>(QStringLiteral("mnuSavePlotAs"))->trigger();
            QCOMPARE(boxes_.size(), 1);
            QCOMPARE(boxes_[0].prompt,
                     "The plot could not be saved as " + QDir::toNativeSeparators(file) + "\r\r" + reason);
        }
        QVERIFY(QFileInfo(dir.filePath("folder.png")).isDir());
        QVERIFY(!QFileInfo(dir.filePath("pipe.png")).isFile());
        QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot),
                 QStringList({"folder.png", "notes", "pipe.png"}));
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
