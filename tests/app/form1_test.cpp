/*
 * Drives the main window Form1 through Qt Test by clicking and typing into its controls, found by
 * object name. The tests check labels, pixels of the plot image, the form's plot state, and the
 * requests the form sends to the message-box, fatal-report and save-file hooks. init points the
 * settings at a private temporary folder and installs handlers that record each request in member
 * lists instead of showing a dialog. cleanup destroys the form, so each test builds a fresh one
 * through newForm. Tests that open a modal dialog queue a zero-delay timer before the click, so
 * the timer's lambda runs inside the dialog's event loop and answers it.
 */
#include "app/form1.h"

#include "app/plot_area.h"

#include "about/frm_about.h"
#include "settings/frm_options.h"
#include <QRadioButton>

#include "ui/expression_box.h"
#include "ui/fatal_report.h"
#include "ui/file_dialog.h"
#include "ui/look.h"
#include "ui/message_box.h"
#include "ui/plot_surface.h"

#include <QAccessible>
#include <QAction>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QScreen>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <memory>

using kurvo::ui::ExpressionBox;
using kurvo::ui::PlotSurface;

class Form1Test : public QObject {
    Q_OBJECT

private:
    // Its path becomes XDG_CONFIG_HOME in init, so the kurvo.ini that writeAccuracy writes is the
    // file the form reads. The folder lives as long as the test object, across all tests.
    QTemporaryDir configDir_;
    // Owned here and reset in cleanup, so no window from one test survives into the next.
    std::unique_ptr<Form1> form_;
    // Every message box the form asks for, in order; tests read its prompt, title, style and
    // detail instead of a dialog appearing.
    QList<kurvo::ui::MsgBoxRequest> boxes_;
    // Messages passed to the fatal-report hook; most tests expect this list to stay empty.
    QStringList fatalReports_;
    // Each save-file request in order, so tests can check the filter and suggested name even when
    // the answer is Cancel.
    QList<kurvo::ui::SaveFileRequest> saveRequests_;
    QString saveAnswer_; // the file dialog's answer; empty is Cancel

    // findChild searches all descendants and returns the first widget with that object name.
    // qFatal aborts the whole run rather than failing one test, so a misspelt name stops every
    // later test as well.
    template <typename T>
    T *control(const QString &name) const
    {
        T *widget = form_->findChild<T *>(name);
        if (!widget)
            qFatal("no control %s", qPrintable(name));
        return widget;
    }
    QComboBox *combo() const { return control<QComboBox>(QStringLiteral("Combo1")); }
    PlotSurface *picture() const { return control<PlotSurface>(QStringLiteral("Picture1")); }
    QLabel *label(const QString &name) const { return control<QLabel>(name); }
    // Row boxes are named from "Text1(0)" to "Text1(7)", while messages and accessible names count
    // rows from 1.
    ExpressionBox *text1(int i) const { return control<ExpressionBox>(QStringLiteral("Text1(%1)").arg(i)); }
    QCheckBox *check1(int i) const { return control<QCheckBox>(QStringLiteral("Check1(%1)").arg(i)); }

    // Overwrites the whole file with one section and one key. A failing QVERIFY here returns only
    // from this helper, so the caller carries on.
    void writeAccuracy(const QByteArray &value)
    {
        QFile file(QDir(configDir_.path()).filePath(QStringLiteral("kurvo.ini")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("[GRAPH DRAWING]\nAccuracy=" + value + "\n");
    }

    // Waits until the window is exposed, so geometry, image and focus checks see a laid-out
    // window.
    void newForm()
    {
        form_ = std::make_unique<Form1>();
        form_->show();
        QVERIFY(QTest::qWaitForWindowExposed(form_.get()));
    }

    // Ticks exactly the given rows (numbered from 0) and types their expressions.
    void setRows(const QMap<int, QString> &rows)
    {
        // For each of the eight rows, clicks the tick box only when its state differs, then waits
        // until the box shows the wanted state. Only ticked rows get new text; unticked rows keep
        // whatever they held. selectAll and del empty the box first, so keyClicks types into an
        // empty field through normal key handling.
        for (int i = 0; i < 8; ++i) {
            if (check1(i)->isChecked() != rows.contains(i))
                QTest::mouseClick(check1(i), Qt::LeftButton, {}, QPoint(4, 10));
            QTRY_COMPARE(check1(i)->isChecked(), rows.contains(i));
            if (rows.contains(i)) {
                text1(i)->selectAll();
                text1(i)->del();
                QTest::keyClicks(text1(i), rows.value(i));
            }
        }
    }

    // Tests read the status label and image straight after this returns, so the click's handler
    // finishes the drawing before it returns.
    void draw() { QTest::mouseClick(control<QPushButton>(QStringLiteral("Command1")), Qt::LeftButton); }

    // Replaces the scale box's whole text in one change, as pasting does.
    void paste(const QString &text)
    {
        // selectAll followed by one insert is a single edit, so the scale check sees the full text
        // once instead of each character, as keyClicks would cause.
        combo()->lineEdit()->selectAll();
        combo()->lineEdit()->insert(text);
    }

    // Counts exact colour matches over the retained image, not over the screen, visiting every
    // pixel once.
    int pixelsOf(const QColor &color) const
    {
        const QImage &image = picture()->image();
        int count = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                count += image.pixelColor(x, y) == color;
        return count;
    }

    // Reads the ten labels named like "lblMxp(1)" to "lblMxp(10)", in order from 1.
    QStringList captions(const char *array) const
    {
        QStringList result;
        for (int k = 1; k <= 10; ++k)
            result << label(QStringLiteral("%1(%2)").arg(QLatin1String(array)).arg(k))->text();
        return result;
    }

private slots:
    // Runs before every test function. Deleting kurvo.ini makes the form read defaults unless a
    // test writes the file again. The environment variable is set before any form exists. The save
    // handler hands back saveAnswer_, which is empty, meaning Cancel, unless a test sets it.
    void init()
    {
        QVERIFY(configDir_.isValid());
        QDir(configDir_.path()).remove(QStringLiteral("kurvo.ini"));
        qputenv("XDG_CONFIG_HOME", configDir_.path().toLocal8Bit());
        boxes_.clear();
        fatalReports_.clear();
        kurvo::ui::setMsgBoxHandler([this](const kurvo::ui::MsgBoxRequest &r) { boxes_ << r; });
        kurvo::ui::setFatalReportHandler([this](const QString &m) { fatalReports_ << m; });
        saveRequests_.clear();
        saveAnswer_.clear();
        kurvo::ui::setSaveFileNameHandler([this](const kurvo::ui::SaveFileRequest &r) {
            saveRequests_ << r;
            return saveAnswer_;
        });
    }

    void cleanup() { form_.reset(); }

    // Rows are laid out 32 pixels apart from y = 280, so row 7 sits at y = 504. Only row 0 starts
    // ticked and enabled.
    void startsUpAsLaidOut()
    {
        newForm();
        QCOMPARE(form_->windowTitle(), QStringLiteral("Kurvo"));
        QCOMPARE(form_->size(), QSize(790, 618));
        QCOMPARE(combo()->count(), 100);
        QCOMPARE(combo()->itemText(0), QStringLiteral("1"));
        QCOMPARE(combo()->itemText(99), QStringLiteral("100"));
        QCOMPARE(combo()->currentText(), QStringLiteral("10"));
        QVERIFY(label(QStringLiteral("Label3"))->isHidden());
        QVERIFY(label(QStringLiteral("Label7"))->isHidden());
        QCOMPARE(label(QStringLiteral("Label1"))->text(), QStringLiteral("Ready..."));
        QCOMPARE(label(QStringLiteral("Label2"))->text(), QStringLiteral("Co-ordinates: ----------------------"));
        QCOMPARE(control<QPushButton>(QStringLiteral("Command1"))->text(), QStringLiteral("DRAW &GRAPH(S)"));
        QCOMPARE(control<QPushButton>(QStringLiteral("Command4"))->text(), QStringLiteral("&ACCURACY/ SPEED"));
        QCOMPARE(control<QToolButton>(QStringLiteral("Command2"))->text(), QStringLiteral("Zoom In"));
        QCOMPARE(control<QToolButton>(QStringLiteral("Command3"))->text(), QStringLiteral("Zoom Out"));
        QCOMPARE(control<QGroupBox>(QStringLiteral("Frame1"))->title(), QStringLiteral("Controls:"));
        for (int i = 0; i < 8; ++i) {
            QCOMPARE(check1(i)->isChecked(), i == 0);
            QCOMPARE(text1(i)->isEnabled(), i == 0);
            QCOMPARE(text1(i)->backColorRole(), i == 0 ? QPalette::Base : QPalette::Button);
            QCOMPARE(text1(i)->geometry(), QRect(32, 280 + 32 * i, 129, 19));
        }
        // Row 3's text colour is red at start-up even though row 3 is not ticked.
        QCOMPARE(text1(3)->foreColor(), QColor(0xFF, 0x00, 0x00));

        // Raw values of the state's fields are compared, not converted numbers.
        const auto &state = form_->plotState();
        QCOMPARE(state.XMax.raw(), 100000);
        QCOMPARE(state.YMin.raw(), -100000);
        QCOMPARE(state.StepSize.raw(), 10);
        QCOMPARE(state.LastScale, QStringLiteral("10"));
        QCOMPARE(state.OldScale, 10);
        QCOMPARE(state.Divisions, 10);
        // Reading the setting creates no file.
        QVERIFY(!QFile::exists(QDir(configDir_.path()).filePath(QStringLiteral("kurvo.ini"))));

        // At the start-up scale of 10, the ten positive x labels read 1 to 10 and the negative y
        // labels -1 to -10.
        QCOMPARE(captions("lblMxp"), QString("1 2 3 4 5 6 7 8 9 10").split(' '));
        QCOMPARE(captions("lblMyn"), QString("-1 -2 -3 -4 -5 -6 -7 -8 -9 -10").split(' '));
        QCOMPARE(label(QStringLiteral("lblMxn(4)"))->toolTip(), QStringLiteral("-4"));
        // The labels on the plot: the axis labels' look and the busy label's own.
        for (const char *name : {"lblMxp(1)", "lblMyn(10)", "dumYp"}) {
            QCOMPARE(label(QLatin1String(name))->font(), kurvo::ui::tahoma(8.25, true));
            QCOMPARE(label(QLatin1String(name))->palette().color(QPalette::WindowText), QColor(0x80, 0x00, 0x00));
        }
        QCOMPARE(label(QStringLiteral("Label7"))->font(), kurvo::ui::tahoma(26.25, true));
        QCOMPARE(label(QStringLiteral("Label7"))->palette().color(QPalette::WindowText), QColor(Qt::black));
        QVERIFY(fatalReports_.isEmpty());
    }

    // Each case names the text stored under Accuracy and the raw step expected. Only the exact
    // texts "1", "2" and "3" map to 1000, 100 and 10. "02" gives the default, so the value is
    // matched as text rather than read as a number.
    void readsTheStepFromTheSettingsFile_data()
    {
        QTest::addColumn<QByteArray>("stored");
        QTest::addColumn<qint64>("step");
        QTest::newRow("1") << QByteArray("1") << qint64(1000);
        QTest::newRow("2") << QByteArray("2") << qint64(100);
        QTest::newRow("3") << QByteArray("3") << qint64(10);
        // Nothing matches at the first reading: the default step, never 0.
        QTest::newRow("9") << QByteArray("9") << qint64(10);
        QTest::newRow("02") << QByteArray("02") << qint64(10);
        QTest::newRow("empty") << QByteArray("") << qint64(10);
    }
    // The form also leaves the controls frame enabled after reading the setting.
    void readsTheStepFromTheSettingsFile()
    {
        QFETCH(QByteArray, stored);
        QFETCH(qint64, step);
        writeAccuracy(stored);
        newForm();
        QCOMPARE(form_->plotState().StepSize.raw(), step);
        QVERIFY(control<QGroupBox>(QStringLiteral("Frame1"))->isEnabled());
    }

    // The x ticks are counted on the pixel row just above the x axis, and the y ticks on the
    // column just right of the y axis. pixelX(0) and pixelY(0) agree because the 573-pixel square
    // image is symmetric about the origin.
    void drawsTheStartUpFrame()
    {
        newForm();
        const QImage &image = picture()->image();
        QCOMPARE(image.size(), QSize(573, 573));
        const QColor red(0xFF, 0, 0), blue(0, 0, 0xFF);
        // The axes cross in the middle; the ticks lie across them.
        const int axis = picture()->pixelX(0);
        QCOMPARE(picture()->pixelY(0), axis);
        QCOMPARE(image.pixelColor(axis, 10), red);
        QCOMPARE(image.pixelColor(10, axis), red);
        // 21 ticks a side, the one at the right (bottom) edge falling just outside.
        int xTicks = 0, yTicks = 0;
        for (int p = 0; p < image.width(); ++p) {
            xTicks += image.pixelColor(p, axis - 1) == blue;
            yTicks += image.pixelColor(axis + 1, p) == blue;
        }
        // The count includes pixel 0 on each axis, which the next two checks confirm is a tick.
        QCOMPARE(xTicks, 20);
        QCOMPARE(yTicks, 20);
        QCOMPARE(image.pixelColor(0, axis - 1), blue);
        QCOMPARE(image.pixelColor(axis + 1, 0), blue);
    }

    // The captions of every scale are the frame's rule; here they reach the labels.
    void aDrawingCaptionsTheLabelsWhereTheyStand()
    {
        const QString mxp = "0.3 0.6 0.9 1.2 1.5 1.8 2.1 2.4 2.7 3";
        const QString myn = "-0.3 -0.6 -0.9 -1.2 -1.5 -1.8 -2.1 -2.4 -2.7 -3";
        newForm();
        QList<QRect> places;
        for (QLabel *l : picture()->canvas()->findChildren<QLabel *>())
            places << l->geometry();
        setRows({});
        paste("3");
        draw();
        QCOMPARE(label(QStringLiteral("Label1"))->text(), QStringLiteral("Graph(s) Complete, READY..."));
        QCOMPARE(captions("lblMxp"), mxp.split(' '));
        QCOMPARE(captions("lblMyp"), mxp.split(' '));
        QCOMPARE(captions("lblMyn"), myn.split(' '));
        QCOMPARE(captions("lblMxn"), myn.split(' '));
        // Each negative y label carries its caption as its tooltip as well.
        for (int k = 1; k <= 10; ++k) {
            QLabel *l = label(QStringLiteral("lblMyn(%1)").arg(k));
            QCOMPARE(l->toolTip(), l->text());
        }
        // Only captions change after start-up; every label keeps its place.
        QList<QRect> after;
        for (QLabel *l : picture()->canvas()->findChildren<QLabel *>())
            after << l->geometry();
        // The comparison relies on findChildren returning the labels in the same order both times.
        QCOMPARE(after, places);
        // 20 ticks inside on each axis at every scale.
        const QImage &image = picture()->image();
        const int axis = picture()->pixelX(0);
        int xTicks = 0;
        for (int p = 0; p < image.width(); ++p)
            xTicks += image.pixelColor(p, axis - 1) == QColor(0, 0, 0xFF);
        QCOMPARE(xTicks, 20);
    }

    // Row 0 draws in its box's text colour, row 1 in blue and row 2 in green (0, 0xC0, 0). Each
    // check asks for more than 100 pixels, so one stray pixel cannot pass it.
    void drawsTicked_rowsInTheirColours()
    {
        newForm();
        setRows({{0, "(x * x)"}, {1, "2 * x"}, {2, "Sin(x)"}});
        draw();
        QCOMPARE(label(QStringLiteral("Label1"))->text(), QStringLiteral("Graph(s) Complete, READY..."));
        QVERIFY(label(QStringLiteral("Label7"))->isHidden());
        QVERIFY(control<QGroupBox>(QStringLiteral("Frame1"))->isEnabled());
        QVERIFY(pixelsOf(text1(0)->foreColor()) > 100);
        QVERIFY(pixelsOf(QColor(0, 0, 0xFF)) > 100);
        QVERIFY(pixelsOf(QColor(0, 0xC0, 0)) > 100);
        // 2 * x at x = 2.5 lands on (2.5, 5).
        QCOMPARE(picture()->image().pixelColor(picture()->pixelX(2.5), picture()->pixelY(5)), QColor(0, 0, 0xFF));
        QVERIFY(boxes_.isEmpty());
    }

    // A dark scheme's light text stays in row 1's box; on the white plot its graph is black.
    void rowOneStaysVisibleOnADarkScheme()
    {
        const QPalette light = QApplication::palette();
        // Restores the light palette on every exit from the test, including an early return from a
        // failed QCOMPARE, so later tests start from the usual palette.
        const auto restore = qScopeGuard([&] { QApplication::setPalette(light); });
        const QColor text(0xE0, 0xE0, 0xE0);
        QPalette dark = light;
        dark.setColor(QPalette::Window, QColor(0x20, 0x20, 0x20));
        dark.setColor(QPalette::Base, QColor(0x2A, 0x2A, 0x2A));
        dark.setColor(QPalette::Button, QColor(0x30, 0x30, 0x30));
        for (auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
            dark.setColor(role, text);
        QApplication::setPalette(dark);
        newForm();
        QCOMPARE(text1(0)->foreColor(), text);
        QCOMPARE(text1(0)->palette().color(QPalette::Active, QPalette::Text), text);
        setRows({{0, "x"}});
        draw();
        QCOMPARE(picture()->image().pixelColor(picture()->pixelX(2.5), picture()->pixelY(2.5)), QColor(Qt::black));
        QCOMPARE(pixelsOf(text), 0);
    }

    // Rows 1, 4 and 6 appear as expressions 2, 5 and 7 in messages. Row 4 divides by zero, and the
    // detail names x = 10, the first x it evaluates. Only one box appears, row 6 keeps its colour
    // (0x80, 0x80, 0xFF) out of the image, and EvalError is cleared by the end.
    void stopsAtTheFirstFailingRow()
    {
        newForm();
        setRows({{1, "2 * x"}, {4, "1 / 0"}, {6, "x"}});
        draw();
        QCOMPARE(boxes_.size(), 1);
        QCOMPARE(boxes_[0].prompt,
                 QStringLiteral("There was an error in expression 5. The graph of expression 5 may not be complete "
                                "or may be incorrect. Any proceeding expression's graphs will not have been drawn."));
        QCOMPARE(boxes_[0].style, 64);
        QCOMPARE(boxes_[0].title, QStringLiteral("Kurvo"));
        QVERIFY(boxes_[0].detail.contains(QStringLiteral("Division by zero")));
        QVERIFY(boxes_[0].detail.contains(QStringLiteral("x = 10")));
        QCOMPARE(label(QStringLiteral("Label1"))->text(),
                 QStringLiteral("Graph(s) Incomplete, due to an error in expression 5, READY..."));
        QVERIFY(pixelsOf(QColor(0, 0, 0xFF)) > 300);     // row 2 drawn over the ticks
        QCOMPARE(pixelsOf(QColor(0xC0, 0x00, 0xC0)), 0); // row 5 drew nothing
        QCOMPARE(pixelsOf(QColor(0x80, 0x80, 0xFF)), 0); // row 7 not drawn
        QVERIFY(label(QStringLiteral("Label7"))->isHidden());
        QVERIFY(control<QGroupBox>(QStringLiteral("Frame1"))->isEnabled());
        QCOMPARE(form_->plotState().EvalError, false);

        // The next drawing starts clean.
        boxes_.clear();
        // Only row 6 stays ticked here, so the earlier failure must not carry into this drawing.
        setRows({{6, "x"}});
        draw();
        QVERIFY(boxes_.isEmpty());
        QCOMPARE(label(QStringLiteral("Label1"))->text(), QStringLiteral("Graph(s) Complete, READY..."));
        QVERIFY(pixelsOf(QColor(0x80, 0x80, 0xFF)) > 100);
    }

    // What the screen shows while the error box waits: the window's backing store, not a fresh
    // rendering of the retained image.
    void theFailingRowIsOnScreenWhileItsBoxWaits()
    {
        newForm();
        const QColor green(0x00, 0xC0, 0x00);
        setRows({{2, "Sqr(x)"}}); // drawn from x = 10 down to 0, then it fails
        QImage onScreen;
        // This handler still appends to boxes_, so the count check below keeps working.
        kurvo::ui::setMsgBoxHandler([&](const kurvo::ui::MsgBoxRequest &r) {
            boxes_ << r;
            onScreen = form_->screen()->grabWindow(form_->winId()).toImage();
        });
        draw();
        QCOMPARE(boxes_.size(), 1);
        QCOMPARE(onScreen.size(), form_->size());
        // The grab covers the whole window, so the canvas origin is mapped into form coordinates
        // to bound the counted area.
        const QRect plot(picture()->canvas()->mapTo(form_.get(), QPoint(0, 0)), picture()->canvas()->size());
        int shown = 0;
        for (int y = plot.top(); y <= plot.bottom(); ++y)
            for (int x = plot.left(); x <= plot.right(); ++x)
                shown += onScreen.pixelColor(x, y) == green;
        QVERIFY(pixelsOf(green) > 100);
        QCOMPARE(shown, pixelsOf(green));
    }

    // The whole table of texts is the scale check's rule; here a rounding and a rejection
    // reach the box, the hint and the focus.
    void acceptsOnlyWholeScalesFromOneToHundred_data()
    {
        QTest::addColumn<QString>("pasted");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<bool>("rejected");
        QTest::newRow("2.5") << "2.5"
                             << "2" << false;
        QTest::newRow("letter") << "x"
                                << "10" << true;
    }
    void acceptsOnlyWholeScalesFromOneToHundred()
    {
        QFETCH(QString, pasted);
        QFETCH(QString, shown);
        QFETCH(bool, rejected);
        newForm();
        combo()->setFocus();
        QTRY_VERIFY(combo()->hasFocus());
        paste(pasted);
        QCOMPARE(combo()->currentText(), shown);
        QCOMPARE(form_->plotState().LastScale, shown);
        // OldScale holds a short, so the shown text is converted the same way.
        QCOMPARE(form_->plotState().OldScale, shown.toShort());
        QCOMPARE(label(QStringLiteral("Label3"))->isVisible(), !rejected);
        if (rejected)
            QTRY_VERIFY(picture()->hasFocus());
        QVERIFY(fatalReports_.isEmpty());
    }

    // Typing 1 then 5 gives "15". Adding 0 would make 150, which is over 100, so the box keeps
    // "15" and the focus moves to the plot. After that a decimal mark typed at the end is refused.
    void typingIsCheckedAtEveryKey()
    {
        newForm();
        combo()->setFocus();
        combo()->lineEdit()->selectAll();
        QTest::keyClick(combo()->lineEdit(), Qt::Key_1);
        QCOMPARE(combo()->currentText(), QStringLiteral("1"));
        QVERIFY(label(QStringLiteral("Label3"))->isVisible());
        QTest::keyClick(combo()->lineEdit(), Qt::Key_5);
        QCOMPARE(combo()->currentText(), QStringLiteral("15"));
        QTest::keyClick(combo()->lineEdit(), Qt::Key_0);
        QCOMPARE(combo()->currentText(), QStringLiteral("15"));
        QTRY_VERIFY(picture()->hasFocus());
        // A decimal mark cannot be typed after a digit.
        combo()->setFocus();
        combo()->lineEdit()->end(false);
        QTest::keyClicks(combo()->lineEdit(), QStringLiteral("."));
        QCOMPARE(combo()->currentText(), QStringLiteral("15"));
    }

    void pickingTheShownValueShowsNoHint()
    {
        newForm();
        // setCurrentIndex never emits activated, so the test emits it to act as the user's pick.
        // Index 9 is "10" and index 19 is "20".
        combo()->setCurrentIndex(9);
        emit combo()->activated(9);
        QCOMPARE(combo()->currentText(), QStringLiteral("10"));
        QVERIFY(label(QStringLiteral("Label3"))->isHidden());
        combo()->setCurrentIndex(19);
        emit combo()->activated(19);
        QVERIFY(label(QStringLiteral("Label3"))->isVisible());
        combo()->setCurrentIndex(9);
        emit combo()->activated(9);
        // Once the hint is shown, picking "10" again leaves it visible.
        QVERIFY(label(QStringLiteral("Label3"))->isVisible());
    }

    // The list's current entry is the accepted text, so the arrow keys step from it.
    void arrowKeysStepFromTheAcceptedScale_data()
    {
        QTest::addColumn<QString>("typed"); // typed over the whole text; '\n' is Enter
        QTest::addColumn<QString>("zoom");  // a zoom button pressed before the key, or empty
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("shown");
        QTest::newRow("start-up, Down") << ""
                                        << "" << int(Qt::Key_Down) << "11";
        QTest::newRow("start-up, Up") << ""
                                      << "" << int(Qt::Key_Up) << "9";
        QTest::newRow("typed and Enter") << "40\n"
                                         << "" << int(Qt::Key_Down) << "41";
        QTest::newRow("past the last entry") << "100"
                                             << "" << int(Qt::Key_Down) << "100";
        QTest::newRow("after a rejection") << "150"
                                           << "" << int(Qt::Key_Down) << "16";
        QTest::newRow("after a zoom") << ""
                                      << "Command2" << int(Qt::Key_Down) << "10";
    }
    void arrowKeysStepFromTheAcceptedScale()
    {
        QFETCH(QString, typed);
        QFETCH(QString, zoom);
        QFETCH(int, key);
        QFETCH(QString, shown);
        newForm();
        QLineEdit *edit = combo()->lineEdit();
        if (!typed.isEmpty()) {
            combo()->setFocus();
            edit->selectAll();
            for (const QChar c : typed) {
                if (c == u'\n')
                    QTest::keyClick(edit, Qt::Key_Return);
                else
                    QTest::keyClicks(edit, QString(c));
            }
        }
        if (!zoom.isEmpty())
            QTest::mouseClick(control<QToolButton>(zoom), Qt::LeftButton);
        // Before the key, the list's current entry must already match the shown text, whatever was
        // typed or zoomed.
        QCOMPARE(combo()->currentIndex(), combo()->findText(combo()->currentText()));

        // The spy is made after setup, so it counts only the changes caused by the arrow key.
        const QSignalSpy changes(combo(), &QComboBox::editTextChanged);
        QTest::keyClick(combo(), Qt::Key(key));
        QCOMPARE(combo()->currentText(), shown);
        QCOMPARE(form_->plotState().LastScale, shown);
        QCOMPARE(combo()->currentIndex(), combo()->findText(shown));
        // One change of the text and no second one from following it in the list.
        QCOMPARE(changes.count(), shown == QLatin1String("100") ? 0 : 1);
        QVERIFY(fatalReports_.isEmpty());
    }

    // Zooming in from 10 gives 9 and zooming out gives 11. At 1 and 100 the scale cannot move
    // further and stays put.
    void zoomRedrawsAndStopsAtTheEnds_data()
    {
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("end");
        QTest::newRow("in at 10") << "10"
                                  << "Command2"
                                  << "9";
        QTest::newRow("out at 10") << "10"
                                   << "Command3"
                                   << "11";
        QTest::newRow("in at 1") << "1"
                                 << "Command2"
                                 << "1";
        QTest::newRow("out at 100") << "100"
                                    << "Command3"
                                    << "100";
    }
    // Each zoom redraws, so the status reads complete and lblMxp(10) shows the new scale. When the
    // scale stays put, the focus lands on the plot.
    void zoomRedrawsAndStopsAtTheEnds()
    {
        QFETCH(QString, start);
        QFETCH(QString, button);
        QFETCH(QString, end);
        newForm();
        paste(start);
        QTest::mouseClick(control<QToolButton>(button), Qt::LeftButton);
        QCOMPARE(combo()->currentText(), end);
        QCOMPARE(label(QStringLiteral("lblMxp(10)"))->text(), end);
        QVERIFY(label(QStringLiteral("Label3"))->isHidden());
        QCOMPARE(label(QStringLiteral("Label1"))->text(), QStringLiteral("Graph(s) Complete, READY..."));
        if (start == end)
            QTRY_VERIFY(picture()->hasFocus());
    }

    // The controls frame is disabled while a drawing runs; afterwards the keyboard goes on
    // from the control it started on. A zoom past either end is a rejected scale, which puts
    // the focus on the plot, where it stays.
    void theKeyboardGoesOnAfterADrawing()
    {
        newForm();
        setRows({{0, "x"}});
        form_->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(form_.get()));
        // Presses Space on whatever the application reports as focused. A failing QVERIFY inside
        // the lambda returns only from the lambda.
        auto space = [] {
            QWidget *focus = QApplication::focusWidget();
            QVERIFY(focus);
            QTest::keyClick(focus, Qt::Key_Space);
        };

        auto *command1 = control<QPushButton>(QStringLiteral("Command1"));
        command1->setFocus();
        // After the drawing the focus is back on Command1. After the paste of 5, Space redraws at
        // scale 5.
        space();
        QCOMPARE(label(QStringLiteral("Label1"))->text(), QStringLiteral("Graph(s) Complete, READY..."));
        QCOMPARE(QApplication::focusWidget(), command1);
        paste("5");
        space();
        QVERIFY(label(QStringLiteral("Label3"))->isHidden());
        QCOMPARE(label(QStringLiteral("lblMxp(10)"))->text(), QStringLiteral("5"));

        auto *command2 = control<QToolButton>(QStringLiteral("Command2"));
        command2->setFocus();
        // Two zoom-ins from 5 reach 3, and the focus stays on the zoom button.
        space();
        space();
        QCOMPARE(combo()->currentText(), QStringLiteral("3"));
        QCOMPARE(QApplication::focusWidget(), command2);

        paste("1");
        // Zooming in at 1 is rejected, so the focus moves to the plot.
        space();
        QCOMPARE(combo()->currentText(), QStringLiteral("1"));
        QCOMPARE(QApplication::focusWidget(), picture());

        // Applying a new accuracy disables the frame for a moment, too.
        auto *command4 = control<QPushButton>(QStringLiteral("Command4"));
        command4->setFocus();
        // The timer fires inside the options dialog's modal loop, which the following space()
        // starts, and closes the dialog with its Command2 button.
        QTimer::singleShot(0, [] {
            auto *dialog = kurvo::settings::frmOptions::instance();
            QTRY_VERIFY(dialog && dialog->isVisible());
            QTest::mouseClick(dialog->findChild<QPushButton *>(QStringLiteral("Command2")), Qt::LeftButton);
        });
        space();
        // The window's own focused control, which has the focus when the window is active again.
        QCOMPARE(form_->focusWidget(), command4);
    }

    // Unticking row 0 disables its box and gives its base the palette's Button colour, while its
    // text stays. Ticking it again restores the Base colour.
    void rowTicksSwitchTheirBoxes()
    {
        newForm();
        text1(0)->setText(QStringLiteral("Sin(x)"));
        QTest::mouseClick(check1(0), Qt::LeftButton, {}, QPoint(4, 10));
        QVERIFY(!text1(0)->isEnabled());
        QCOMPARE(text1(0)->backColorRole(), QPalette::Button);
        QCOMPARE(text1(0)->palette().color(QPalette::Active, QPalette::Base),
                 QApplication::palette().color(QPalette::Active, QPalette::Button));
        QCOMPARE(text1(0)->text(), QStringLiteral("Sin(x)"));
        QTest::mouseClick(check1(0), Qt::LeftButton, {}, QPoint(4, 10));
        QVERIFY(text1(0)->isEnabled());
        QCOMPARE(text1(0)->palette().color(QPalette::Active, QPalette::Base),
                 QApplication::palette().color(QPalette::Active, QPalette::Base));
        QCOMPARE(text1(0)->text(), QStringLiteral("Sin(x)"));
    }

    // The expected read-out uses four decimals with trailing zeros and a bare trailing dot
    // removed, so 2.5000 shows as 2.5 and -5.0000 as -5. Moving the pointer onto Label1, off the
    // canvas, resets the read-out to dashes.
    void readOutFollowsThePointer()
    {
        newForm();
        QWidget *canvas = picture()->canvas();
        const QPoint place(picture()->pixelX(2.5), picture()->pixelY(-5));
        QTest::mouseMove(canvas, place);
        const QString expected =
            QStringLiteral("Co-ordinates: (%1, %2)")
                .arg(QString::number(picture()->userX(place.x()), 'f', 4).remove(QRegularExpression("\\.?0+$")),
                     QString::number(picture()->userY(place.y()), 'f', 4).remove(QRegularExpression("\\.?0+$")));
        QTRY_COMPARE(label(QStringLiteral("Label2"))->text(), expected);
        QTest::mouseMove(label(QStringLiteral("Label1")), QPoint(50, 5));
        QTRY_COMPARE(label(QStringLiteral("Label2"))->text(), QStringLiteral("Co-ordinates: ----------------------"));
    }

    // The map iterates in key order, and QVERIFY2 names the control whose accessible interface is
    // missing.
    void everyControlHasAnAccessibleName()
    {
        newForm();
        const QMap<QString, QString> names = {
            {"Picture1", "Plot area"},          {"Text1(0)", "Expression 1"},
            {"Check1(0)", "Draw expression 1"}, {"Text1(7)", "Expression 8"},
            {"Check1(7)", "Draw expression 8"}, {"Command1", "DRAW GRAPH(S)"},
            {"Command4", "ACCURACY/ SPEED"},    {"Command2", "Zoom In"},
            {"Command3", "Zoom Out"},           {"Picture2", "About Kurvo"},
        };
        for (auto it = names.begin(); it != names.end(); ++it) {
            QAccessibleInterface *item = QAccessible::queryAccessibleInterface(control<QWidget>(it.key()));
            QVERIFY2(item, qPrintable(it.key()));
            QCOMPARE(item->text(QAccessible::Name), it.value());
        }
        // The scale box is named by its label and by its text field.
        QCOMPARE(QAccessible::queryAccessibleInterface(combo()->lineEdit())->text(QAccessible::Name),
                 QStringLiteral("Scale"));
        QCOMPARE(label(QStringLiteral("Label6"))->buddy(), combo());
    }

    // Alt+G matches the ampersand before G in Command1's caption "DRAW &GRAPH(S)".
    void accessKeysWork()
    {
        newForm();
        setRows({{0, "x"}});
        form_->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(form_.get()));
        QTest::keyClick(form_.get(), Qt::Key_G, Qt::AltModifier);
        // An access key presses the button for a moment before it clicks.
        QTRY_COMPARE(label(QStringLiteral("Label1"))->text(), QStringLiteral("Graph(s) Complete, READY..."));
    }

    // Stored "2" makes Option1(2) the checked choice. Picking Option1(1) and pressing Command2
    // changes the raw step to 1000, the same step stored "1" gives, and the image stays the same
    // because no redraw happens.
    void accuracyButtonAppliesANewStepWithoutRedrawing()
    {
        writeAccuracy("2");
        newForm();
        setRows({{0, "x"}});
        draw();
        const QImage before = picture()->image();
        bool answered = false;
        // The flag proves the lambda ran before the click on Command4 returned, that is, inside
        // the dialog's modal loop.
        QTimer::singleShot(0, [&] {
            auto *dialog = kurvo::settings::frmOptions::instance();
            QVERIFY(dialog);
            QTRY_VERIFY(dialog->isVisible());
            QVERIFY(dialog->Option1(2)->isChecked());
            QTest::mouseClick(dialog->Option1(1), Qt::LeftButton);
            QTest::mouseClick(dialog->findChild<QPushButton *>(QStringLiteral("Command2")), Qt::LeftButton);
            answered = true;
        });
        QTest::mouseClick(control<QPushButton>(QStringLiteral("Command4")), Qt::LeftButton);
        QVERIFY(answered);
        QCOMPARE(form_->plotState().StepSize.raw(), 1000);
        QCOMPARE(picture()->image(), before);
        QVERIFY(control<QGroupBox>(QStringLiteral("Frame1"))->isEnabled());
    }

    // Clicking the banner, Picture2, opens the About box modally. The timer closes it with Escape
    // so the click can return.
    void bannerOpensTheAboutBox()
    {
        newForm();
        bool seen = false;
        QTimer::singleShot(0, [&] {
            auto *box = kurvo::about::frmAbout::instance();
            QVERIFY(box);
            QTRY_VERIFY(box->isVisible());
            QCOMPARE(box->windowTitle(), QStringLiteral("About Kurvo"));
            QTest::keyClick(box, Qt::Key_Escape);
            seen = true;
        });
        QTest::mouseClick(control<QWidget>(QStringLiteral("Picture2")), Qt::LeftButton);
        QVERIFY(seen);
        QVERIFY(fatalReports_.isEmpty());
    }

    // The blue pixels before drawing are the ticks alone. The close is queued with a zero-delay
    // timer and fires during Command1_Click. Row 1 draws in blue, so an unchanged blue count
    // proves row 1 never drew. ExprIndex returns to 0, and the busy label and frame are restored.
    void closingDuringADrawingStopsIt()
    {
        newForm();
        const int ticksOnly = pixelsOf(QColor(0, 0, 0xFF));
        setRows({{0, "x"}, {1, "x"}, {2, "x"}});
        QTimer::singleShot(0, form_.get(), &QWidget::close);
        form_->Command1_Click();
        QVERIFY(form_->isHidden());
        QCOMPARE(form_->plotState().ExprIndex, 0);
        QVERIFY(label(QStringLiteral("Label7"))->isHidden());
        QVERIFY(control<QGroupBox>(QStringLiteral("Frame1"))->isEnabled());
        QCOMPARE(pixelsOf(QColor(0, 0, 0xFF)), ticksOnly);
    }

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
        for (QAction *action : menu->actions()) {
            QVERIFY(action->isEnabled());
            entries << action->text();
        }
        QCOMPARE(entries, QStringList({QStringLiteral("Copy Plot"), QStringLiteral("Save Plot As...")}));
        // With no entry active, Down selects the first one, Copy Plot, and Return triggers it.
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
        // picture() is a PlotArea in this form. Saved files are compared with plotImage, not with
        // a grab of the widget.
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

    // Check1_Click(8) is called with 8, one past the last row index 7. It reports once through the
    // fatal hook and then throws ProgramEnded.
    void aFailingHandlerShowsTheFatalReport()
    {
        newForm();
        QVERIFY_THROWS_EXCEPTION(kurvo::ui::ProgramEnded, form_->Check1_Click(8));
        QCOMPARE(fatalReports_.size(), 1);
        QVERIFY(fatalReports_[0].contains(QStringLiteral("\r\rError Code: A\r\r")));
    }
};

// QTEST_MAIN creates the application and runs every private slot as a test. The moc include is
// needed because the Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(Form1Test)
#include "form1_test.moc"
