/*
 * Sets up each window test with empty settings and state folders of its own, reached through
 * XDG_CONFIG_HOME and XDG_STATE_HOME, and with handlers that record message boxes, fatal reports
 * and file dialog requests into the fixture's lists. The dialog handlers answer with saveAnswer_
 * or openAnswer_. setUpWindow() must run before newForm() so the environment is set when the
 * window is made. tearDownWindow() destroys the window before clearing the handlers. The other
 * helpers drive controls by their design names and read pixels of the plot image.
 */
#include "window_fixture.h"

#include "benchmark_rows.h"
#include "ui/fatal_report.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace kurvo::testing {

void WindowFixture::setUpWindow()
{
    // QVERIFY returns from this void method on failure, so the environment is left as it was if
    // the folder could not be made.
    QVERIFY(configDir_.isValid());
    // The folders are members and live as long as the fixture, so files left by an earlier test
    // are removed here to start empty.
    QDir(configDir_.path()).remove(QStringLiteral("kurvo.ini"));
    QDir(configDir_.path() + QStringLiteral("/kurvo")).removeRecursively();
    qputenv("XDG_CONFIG_HOME", configDir_.path().toLocal8Bit());
    QVERIFY(stateDir_.isValid());
    QDir(stateDir_.path() + QStringLiteral("/kurvo")).removeRecursively();
    qputenv("XDG_STATE_HOME", stateDir_.path().toLocal8Bit());
    // Clearing makes each test see only what it caused; an empty answer stands for Cancel.
    boxes_.clear();
    fatalReports_.clear();
    saveRequests_.clear();
    saveAnswer_.clear();
    openRequests_.clear();
    openAnswer_.clear();
    // Each handler captures this, so the handlers must be cleared before the fixture goes, as
    // tearDownWindow does.
    kurvo::ui::setMsgBoxHandler([this](const kurvo::ui::MsgBoxRequest &r) { boxes_ << r; });
    kurvo::ui::setFatalReportHandler([this](const QString &m) { fatalReports_ << m; });
    // Every save or open request in one test gets the same prepared answer.
    kurvo::ui::setSaveFileNameHandler([this](const kurvo::ui::SaveFileRequest &r) {
        saveRequests_ << r;
        return saveAnswer_;
    });
    kurvo::ui::setOpenFileNameHandler([this](const kurvo::ui::OpenFileRequest &r) {
        openRequests_ << r;
        return openAnswer_;
    });
}

void WindowFixture::tearDownWindow()
{
    // The window goes first, while the handlers still point here, so any box or report raised as
    // it closes is still caught.
    form_.reset();
    kurvo::ui::setMsgBoxHandler({});
    kurvo::ui::setFatalReportHandler({});
    kurvo::ui::setSaveFileNameHandler({});
    kurvo::ui::setOpenFileNameHandler({});
}

void WindowFixture::writeAccuracy(const QByteArray &value)
{
    // Overwrites kurvo.ini with only the Accuracy key of the GRAPH DRAWING group; value goes in as
    // it is, so "0.5" gives the line Accuracy=0.5.
    QFile file(QDir(configDir_.path()).filePath(QStringLiteral("kurvo.ini")));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("[GRAPH DRAWING]\nAccuracy=" + value + "\n");
}

void WindowFixture::newForm()
{
    // The new window is made before the assignment destroys the old one, if any.
    form_ = std::make_unique<Form1>();
    form_->show();
    // Later clicks and key presses need a shown window.
    QVERIFY(QTest::qWaitForWindowExposed(form_.get()));
}

void WindowFixture::setRows(const QMap<int, QString> &rows, Entry entry)
{
    // Rows 0 to 7: a row missing from rows ends unticked with its text left alone, and a row
    // present ends ticked with its text replaced.
    for (int i = 0; i < 8; ++i) {
        // A click toggles, so it is sent only when the state differs; it lands at (4, 10), near
        // the left edge, not at the centre.
        if (check1(i)->isChecked() != rows.contains(i))
            QTest::mouseClick(check1(i), Qt::LeftButton, {}, QPoint(4, 10));
        // Waits for the toggle; on timeout setRows returns at once.
        QTRY_COMPARE(check1(i)->isChecked(), rows.contains(i));
        if (!rows.contains(i))
            continue;
        if (entry == Entry::Pasted) {
            paste(text1(i), rows.value(i));
        } else {
            // Typed: selectAll and del empty the box, then each character goes in as a key press.
            text1(i)->selectAll();
            text1(i)->del();
            QTest::keyClicks(text1(i), rows.value(i));
        }
    }
}

void WindowFixture::tickBenchmarkRowsBelowRow0(const QString &scale)
{
    // Row 0 is in the map with empty text, so it is ticked and emptied, and the benchmark's own
    // row 0, if any, is skipped.
    QMap<int, QString> rows{{0, QString()}};
    for (const auto &[row, text] : kBenchmarkRows) {
        if (row > 0)
            rows.insert(row, QString::fromStdString(text));
    }
    setRows(rows, Entry::Pasted);
    paste(scale);
}

void WindowFixture::draw()
{
    QTest::mouseClick(control<QPushButton>(QStringLiteral("Command1")), Qt::LeftButton);
}

void WindowFixture::paste(const QString &text)
{
    // selectAll first, so the single insert replaces the whole text; no Enter is pressed.
    combo()->lineEdit()->selectAll();
    combo()->lineEdit()->insert(text);
}

void WindowFixture::paste(QWidget *target, const QString &text)
{
    // Overwrites the system clipboard; Ctrl+A selects the target's text so Ctrl+V replaces it.
    QApplication::clipboard()->setText(text);
    target->setFocus();
    QTest::keyClick(target, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(target, Qt::Key_V, Qt::ControlModifier);
}

QStringList WindowFixture::captions(const char *array) const
{
    QStringList result;
    // captions("lblMxp") reads lblMxp(1) to lblMxp(10); a missing label ends the run through
    // qFatal in control().
    for (int k = 1; k <= 10; ++k)
        result << label(QStringLiteral("%1(%2)").arg(QLatin1String(array)).arg(k))->text();
    return result;
}

int WindowFixture::pixelsOf(const QColor &color) const
{
    // Only exact colour matches count, checked pixel by pixel over the whole image.
    const QImage &image = picture()->image();
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            count += image.pixelColor(x, y) == color;
    return count;
}

QColor WindowFixture::colourAt(double x, double y) const
{
    // x and y go through the surface's pixelX and pixelY to pick the pixel read.
    return picture()->image().pixelColor(picture()->pixelX(x), picture()->pixelY(y));
}

} // namespace kurvo::testing
