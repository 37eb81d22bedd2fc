// Row files in the window: Open Rows..., Save Rows As..., the recent list, the rows kept for
// the next start, and a row file named on the command line.
#include "window_fixture.h"

#include "app/command_line.h"
#include "app/row_files_menu.h"
#include "app/window_start.h"
#include "settings/atomic_replace.h"
#include "settings/choices.h"
#include "settings/row_file.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontMetrics>
#include <QMenu>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

using kurvo::RowSet;

// Registers RowSet with Qt's meta-type system, so it can sit in a QVariant or a QTest data column;
// the macro has to stay at namespace scope, before any such use.
Q_DECLARE_METATYPE(RowSet)

namespace {

// The status text after a drawing that ended without an error. Opening a good file, picking a
// recent entry and a good file on the command line must all end here.
const QString kComplete = QStringLiteral("Graph(s) Complete, READY...");

// Texts a row file keeps exactly: quotes, &, other alphabets, a line break, blanks at the end.
RowSet awkwardRows()
{
    // Indices 3 and 6 keep RowSet's defaults, and only indices 4 and 7 are ticked. That is why
    // opensARowFileAsTyped expects pixels of rows 5 and 8 but none of row 3.
    RowSet rows;
    rows.scale = "5";
    rows.rows[0] = {"x * x", false};
    // As the row sees it: a quoted text with doubled quotes inside, two accented letters and
    // ampersands, both inside and outside the quotes.
    rows.rows[1] = {"\"ä \"\"q\"\" & é\" & x", false};
    rows.rows[2] = {"Cos(x)\n+ 1", false};
    // The two trailing blanks have to survive the round trip through the file unchanged.
    rows.rows[4] = {"2 * x  ", true};
    // A backslash, an apostrophe, a &H prefix and a Greek letter, all in one text.
    rows.rows[5] = {"&H1F & \"\\\" ' Ω", false};
    rows.rows[7] = {"x / 2", true};
    return rows;
}

// The rows as the window starts: row 1 ticked and empty, scale 10.
RowSet startRows()
{
    // Only the scale and row 1's tick are set; every other row keeps RowSet's defaults. Tests
    // compare against this when nothing should have been restored at start.
    RowSet rows;
    rows.scale = "10";
    rows.rows[0].ticked = true;
    return rows;
}

// QVERIFY and QCOMPARE here return from this helper only, not from the calling test. The failure
// is still recorded, but the caller carries on.
void writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(bytes), bytes.size());
}

// Gives an empty array when the file cannot be opened, so a missing file and an empty file compare
// alike.
QByteArray readBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Used as the write-fault hook. It answers true for the Rename step alone and false for every
// other step. With it set, aSaveThatFailsKeepsTheOldFile expects the save to fail and the old
// bytes to remain.
bool failRename(kurvo::settings::write_faults::Step step)
{
    return step == kurvo::settings::write_faults::Step::Rename;
}

} // namespace

// dir_ lives as long as the test object, so files made by path() outlive a single test function.
// Several tests rewrite awkward.kurvo in it, and the data-driven test names each file after its
// tag.
class Form1RowFilesTest : public QObject, protected kurvo::testing::WindowFixture {
    Q_OBJECT

    QTemporaryDir dir_;

    // statePath builds paths in the kurvo subfolder of the fixture's stateDir_, where
    // last-rows.kurvo and recent-rows.json are checked.
    QString path(const QString &name) const { return QDir(dir_.path()).filePath(name); }
    QString statePath(const QString &name) const { return stateDir_.path() + QStringLiteral("/kurvo/") + name; }

    // Reads the scale box's text and the eight text/tick pairs, indices 0 to 7, into a RowSet.
    // This lets the window be compared directly with what a row file holds.
    RowSet windowRows() const
    {
        RowSet rows;
        rows.scale = combo()->currentText().toStdString();
        for (int i = 0; i < 8; ++i)
            rows.rows[static_cast<std::size_t>(i)] = {text1(i)->text().toStdString(), check1(i)->isChecked()};
        return rows;
    }
    QAction *action(const char *name) const { return control<QAction>(QLatin1String(name)); }
    // The answer is set before the trigger because the file dialog is asked during the trigger.
    // openRequests_ counts each request, including one that opens nothing.
    void openWithDialog(const QString &file)
    {
        openAnswer_ = file;
        action("mnuOpenRows")->trigger();
    }
    void saveWithDialog(const QString &file)
    {
        saveAnswer_ = file;
        action("mnuSaveRowsAs")->trigger();
    }
    // The recent list as the plot menu shows it when it opens.
    QList<QAction *> recentEntries() const
    {
        // Emitting aboutToShow makes the plot menu refresh its recent list as it would when the
        // user opens it. Reading actions() without this could give a stale list.
        emit control<QMenu>(QStringLiteral("mnuPlot"))->aboutToShow();
        return control<QMenu>(QStringLiteral("mnuRecentRows"))->actions();
    }
    QStringList recentTexts() const
    {
        QStringList texts;
        for (QAction *entry : recentEntries())
            texts << entry->text();
        return texts;
    }
    // Closing and then destroying the window lets the next newForm build a fresh one. That is how
    // tests check what is kept between starts.
    void closeForm()
    {
        form_->close();
        form_.reset();
    }

private slots:
    // Checked once before any test function, since every path() depends on dir_.
    void initTestCase() { QVERIFY(dir_.isValid()); }
    void init() { setUpWindow(); }
    // Clearing the hook here also covers a test that failed after setting it. Otherwise later
    // saves in other tests would keep failing at the rename.
    void cleanup()
    {
        tearDownWindow();
        kurvo::settings::write_faults::setHookForTests(nullptr);
    }

    // Open Rows... types the file's rows, ticks and scale in, then draws once.
    void opensARowFileAsTyped()
    {
        const RowSet file = awkwardRows();
        const QString name = path(QStringLiteral("awkward.kurvo"));
        // writeRowFile reports success as an empty optional; any value would be the error.
        QCOMPARE(kurvo::settings::writeRowFile(file, name), std::nullopt);
        newForm();
        // In the plot's menu after saving the plot; the choice last of all.
        QStringList entries;
        // Separators become "-" so the menu's order, separators included, can be compared as a
        // plain string list.
        for (QAction *entry : control<QMenu>(QStringLiteral("mnuPlot"))->actions())
            entries << (entry->isSeparator() ? QStringLiteral("-") : entry->text());
        const qsizetype open = entries.indexOf(QStringLiteral("Open Rows..."));
        // One entry before Open Rows... has to be a separator, followed by the three row file
        // entries in this order.
        QCOMPARE(entries.mid(open - 1, 4), QStringList({"-", "Open Rows...", "Save Rows As...", "Recent Rows"}));
        QVERIFY(open > entries.indexOf(QStringLiteral("Save Plot As...")));
        QCOMPARE(entries.mid(entries.size() - 2), QStringList({"-", "Reopen Last Rows at Start"}));

        // Ctrl+O sent to the plot reaches the Open Rows action. With no answer chosen the request
        // is still made, but the rows stay as at start.
        QTest::keyClick(picture(), Qt::Key_O, Qt::ControlModifier);
        QCOMPARE(openRequests_.size(), 1); // Cancel: nothing happens
        QCOMPARE(windowRows().rows[0], (kurvo::ExpressionRow{"", true}));

        openAnswer_ = name;
        QTest::keyClick(picture(), Qt::Key_O, Qt::ControlModifier);
        QCOMPARE(openRequests_.size(), 2);
        QCOMPARE(openRequests_[0].caption, QStringLiteral("Open Rows"));
        QCOMPARE(openRequests_[0].filter, QStringLiteral("Kurvo rows (*.kurvo)"));
        const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
        // The dialog starts in the Documents folder when it exists, and in the home folder
        // otherwise.
        QCOMPARE(openRequests_[0].folder, QFileInfo(documents).isDir() ? documents : QDir::homePath());

        QCOMPARE(windowRows(), file);
        // A text box is enabled exactly when its row is ticked, so the file's ticks decide which
        // boxes can be typed in.
        for (int i = 0; i < 8; ++i)
            QCOMPARE(text1(i)->isEnabled(), file.rows[static_cast<std::size_t>(i)].ticked);
        // The drawing that followed the open used the file's scale of 5.
        QCOMPARE(form_->plotState().OldScale, 5);
        QCOMPARE(status(), kComplete);
        QVERIFY(label(QStringLiteral("Label3"))->isHidden());
        QCOMPARE(captions("lblMxp").last(), QStringLiteral("5"));
        QVERIFY(pixelsOf(QColor(0xC0, 0x00, 0xC0)) > 100); // row 5
        QVERIFY(pixelsOf(QColor(0x00, 0xFF, 0xFF)) > 100); // row 8
        QCOMPARE(pixelsOf(QColor(0x00, 0xC0, 0x00)), 0);   // row 3 is not ticked
        QVERIFY(boxes_.isEmpty());

        // A scale the box refuses is put back, as when typed, and the rows are still drawn.
        RowSet refused = file;
        // A scale of "0" is written to the file on purpose. The box must refuse it and keep the 5
        // it got from the previous open.
        refused.scale = "0";
        QCOMPARE(kurvo::settings::writeRowFile(refused, name), std::nullopt);
        openWithDialog(name);
        QCOMPARE(combo()->currentText(), QStringLiteral("5"));
        QCOMPARE(status(), kComplete);
        QVERIFY(boxes_.isEmpty());
    }

    void refusesABadFileAndChangesNothing_data()
    {
        // The kind column decides how the file is prepared: "file" writes the bytes, "folder" puts
        // a directory at the name, "missing" creates nothing.
        QTest::addColumn<QByteArray>("bytes"); // written to the file
        QTest::addColumn<QString>("kind");     // "missing", "folder" or "file"
        QTest::newRow("not JSON") << QByteArray("{\n  \"format\": \"kurvo-rows\",\n  oops\n}\n") << "file";
        QTest::newRow("not a row file") << QByteArray(R"({"format": "kurvo-list", "version": 1})") << "file";
        QTest::newRow("wrong shape") << QByteArray(R"({"format": "kurvo-rows", "version": 1, "scale": 5})") << "file";
        // Nine rows, one more than the window's eight text boxes.
        QByteArray nine = R"({"format": "kurvo-rows", "version": 1, "scale": "5", "rows": [)";
        for (int i = 0; i < 9; ++i)
            nine += QByteArray(i ? "," : "") + R"({"text": "x", "ticked": true})";
        QTest::newRow("nine rows") << nine + "]}"
                                   << "file";
        QTest::newRow("a row that is no text") << QByteArray(
            R"({"format": "kurvo-rows", "version": 1, "scale": "5", "rows": [{"text": 2, "ticked": true}]})")
                                               << "file";
        // A real row file's text with its last two bytes replaced by a mebibyte of blanks and
        // "}\n", which takes the size past 1 MiB.
        const QByteArray small = kurvo::settings::rowFileText(awkwardRows());
        QTest::newRow("over 1 MiB") << small.left(small.size() - 2) + QByteArray(1024 * 1024, ' ') + "}\n"
                                    << "file";
        QTest::newRow("newer") << QByteArray(R"({"format": "kurvo-rows", "version": 2})") << "file";
        QTest::newRow("missing") << QByteArray() << "missing";
        QTest::newRow("unreadable") << QByteArray() << "folder";
    }
    void refusesABadFileAndChangesNothing()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, kind);
        // The data tag in the name gives each case its own file in the shared dir_, so cases
        // cannot clash, for example with the folder made by "unreadable".
        const QString name = path(QStringLiteral("bad %1.kurvo").arg(QTest::currentDataTag()));
        if (kind == QLatin1String("file"))
            writeBytes(name, bytes);
        else if (kind == QLatin1String("folder"))
            QVERIFY(QDir().mkpath(name));
        newForm();
        setRows({{0, "x"}, {3, "Sin(x)"}});
        paste(QStringLiteral("7"));
        // A drawing and a snapshot of the rows and pixels come first, so the test can prove the
        // refused open changed neither.
        draw();
        const RowSet rows = windowRows();
        const QImage plot = picture()->image();

        openWithDialog(name);
        QCOMPARE(boxes_.size(), 1);
        QCOMPARE(boxes_[0].style, 48);
        QCOMPARE(boxes_[0].title, QStringLiteral("Kurvo"));
        // The prompt must be exactly the reader's own error text for that file, and it has to name
        // the file in native separators.
        QCOMPARE(boxes_[0].prompt, kurvo::settings::readRowFile(name).error);
        QVERIFY2(boxes_[0].prompt.contains(QDir::toNativeSeparators(name)), qPrintable(boxes_[0].prompt));
        QCOMPARE(windowRows(), rows);
        QCOMPARE(picture()->image(), plot);
        QCOMPARE(status(), kComplete);
        // A refused file never enters the recent list.
        QVERIFY(recentEntries().isEmpty());
    }

    // What is saved opens again as it was; the saved file is the row file's exact text.
    void savesTheRowsAndOpensThemAgain()
    {
        const RowSet awkward = awkwardRows();
        QCOMPARE(kurvo::settings::writeRowFile(awkward, path(QStringLiteral("awkward.kurvo"))), std::nullopt);
        newForm();
        openWithDialog(path(QStringLiteral("awkward.kurvo")));
        // "copy" has no suffix; the request's default suffix turns it into copy.kurvo, the file
        // read back below. The suggested name is the file opened last.
        saveWithDialog(path(QStringLiteral("copy")));
        QCOMPARE(saveRequests_.size(), 1);
        QCOMPARE(saveRequests_[0].caption, QStringLiteral("Save Rows As"));
        QCOMPARE(saveRequests_[0].filter, QStringLiteral("Kurvo rows (*.kurvo)"));
        QCOMPARE(saveRequests_[0].defaultSuffix, QStringLiteral("kurvo"));
        QCOMPARE(saveRequests_[0].suggested, path(QStringLiteral("awkward.kurvo")));
        // The saved bytes must equal rowFileText byte for byte, not merely read back to the same
        // rows.
        QCOMPARE(readBytes(path(QStringLiteral("copy.kurvo"))), kurvo::settings::rowFileText(awkward));

        // Typed rows, as they stand, with the scale box's text.
        setRows({{1, "Sin(x) & \"ü\""}, {6, "x"}}, Entry::Pasted);
        paste(QStringLiteral("8"));
        const RowSet typed = windowRows();
        QCOMPARE(QString::fromStdString(typed.rows[1].text), QStringLiteral("Sin(x) & \"ü\""));
        // Ctrl+Shift+S is Save Rows As. Its suggestion is now the file saved last, not the one
        // opened last.
        QTest::keyClick(picture(), Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(saveRequests_.size(), 2);
        QCOMPARE(saveRequests_[1].suggested, path(QStringLiteral("copy.kurvo")));
        // The bare name gives no rows, showing the save went only to the name with the suffix.
        QCOMPARE(kurvo::settings::readRowFile(path(QStringLiteral("copy"))).rows, std::nullopt); // no file
        QCOMPARE(kurvo::settings::readRowFile(path(QStringLiteral("copy.kurvo"))).rows, typed);

        saveWithDialog(path(QStringLiteral("awkward copy.kurvo")));
        openWithDialog(path(QStringLiteral("copy.kurvo")));
        QCOMPARE(windowRows(), typed);
        openWithDialog(path(QStringLiteral("awkward.kurvo")));
        QCOMPARE(windowRows(), awkward);
        QVERIFY(boxes_.isEmpty());
    }

    // A save that fails names the file and the reason, and the old file stays whole.
    void aSaveThatFailsKeepsTheOldFile()
    {
        // A folder of its own, so the listing at the end sees only the files this test made.
        QTemporaryDir folder;
        const QString name = QDir(folder.path()).filePath(QStringLiteral("kept.kurvo"));
        writeBytes(name, "old");
        // "notes" is a plain file. Saving to "notes/rows.kurvo" therefore fails for a reason of
        // its own, without the hook.
        writeBytes(QDir(folder.path()).filePath(QStringLiteral("notes")), "");
        newForm();
        setRows({{0, "x"}});

        // The hook is set around the first save only; the second save has to fail without it.
        kurvo::settings::write_faults::setHookForTests(failRename);
        saveWithDialog(name);
        kurvo::settings::write_faults::setHookForTests(nullptr);
        saveWithDialog(QDir(folder.path()).filePath(QStringLiteral("notes/rows.kurvo")));
        QCOMPARE(boxes_.size(), 2);
        const QStringList files = {name, QDir(folder.path()).filePath(QStringLiteral("notes/rows.kurvo"))};
        for (int i = 0; i < 2; ++i) {
            QCOMPARE(boxes_[i].style, 48);
            QCOMPARE(boxes_[i].title, QStringLiteral("Kurvo"));
            const QString start = "The row file \"" + QDir::toNativeSeparators(files[i]) + "\" could not be saved: ";
            // After the fixed start, the reason has to be more than one character long.
            QVERIFY2(boxes_[i].prompt.startsWith(start) && boxes_[i].prompt.size() > start.size() + 1,
                     qPrintable(boxes_[i].prompt));
        }
        QCOMPARE(readBytes(name), QByteArray("old"));
        // Only the two files made above remain: neither failed save left anything beside them.
        QCOMPARE(QDir(folder.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
                 QStringList({"kept.kurvo", "notes"}));
        QVERIFY(recentEntries().isEmpty());
    }

    // The files last opened or saved, newest first, eight at most, kept for the next start; a
    // file that is gone leaves the list with a message when picked.
    void keepsTheRecentRowFiles()
    {
        // Nine files for an eight-entry list; the ninth has an ampersand in its name to test menu
        // escaping.
        QTemporaryDir folder;
        QStringList files;
        for (int i = 1; i <= 9; ++i) {
            files << QDir(folder.path())
                         .filePath(i == 9 ? QStringLiteral("r&d 9.kurvo") : QStringLiteral("%1.kurvo").arg(i));
            RowSet rows;
            rows.scale = std::to_string(i);
            rows.rows[0] = {"x", true};
            QCOMPARE(kurvo::settings::writeRowFile(rows, files.last()), std::nullopt);
        }
        newForm();
        QVERIFY(recentEntries().isEmpty());
        QVERIFY(!control<QAction>(QStringLiteral("mnuRecentRows"))->isEnabled());

        // Opening files[0..7], saving files[8] and reopening files[2] gives the order 2, 8, 7, 6,
        // 5, 4, 3, 1 by index. files[0] falls off as the ninth, and files[2] moves to the front
        // without appearing twice.
        for (int i = 0; i < 8; ++i)
            openWithDialog(files[i]);
        saveWithDialog(files[8]);
        openWithDialog(files[2]); // again: to the front, once
        // A long temporary folder is shortened as any long path is.
        const QFontMetrics metrics(control<QMenu>(QStringLiteral("mnuRecentRows"))->font());
        const auto entry = [&](int k, int file) { return recentEntryText(k, files[file], metrics); };
        const QStringList expected = {entry(1, 2), entry(2, 8), entry(3, 7), entry(4, 6),
                                      entry(5, 5), entry(6, 4), entry(7, 3), entry(8, 1)};
        QCOMPARE(recentTexts(), expected);
        // An ampersand is no access key; a long path keeps its start and its file name.
        QCOMPARE(recentEntryText(2, QStringLiteral("/rows/r&d.kurvo"), metrics), QStringLiteral("&2 /rows/r&&d.kurvo"));
        const QString longPath = "/home/" + QString(200, QLatin1Char('f')) + "/curves.kurvo";
        const QString shortened = recentEntryText(3, longPath, metrics);
        QVERIFY2(shortened.startsWith("&3 /home/f") && shortened.endsWith("f/curves.kurvo")
                     && shortened.contains(QChar(0x2026)) && shortened.size() < longPath.size(),
                 qPrintable(shortened));
        QVERIFY(control<QAction>(QStringLiteral("mnuRecentRows"))->isEnabled());

        // Picking an entry opens its file; the list is there at the next start.
        closeForm();
        newForm();
        QCOMPARE(recentTexts(), expected);
        // The fifth entry is files[5], whose scale is 6. Picking it draws and moves it to the
        // front, giving 5, 2, 8, 7, 6, 4, 3, 1.
        recentEntries().at(4)->trigger();
        QCOMPARE(combo()->currentText(), QStringLiteral("6"));
        QCOMPARE(status(), kComplete);
        QCOMPARE(recentTexts().first(), entry(1, 5));

        QVERIFY(QFile::remove(files[3]));
        const RowSet before = windowRows();
        // Index 6 in that order is files[3]. Its file is gone, so picking it shows the reader's
        // error and takes it off the list, leaving seven entries.
        recentEntries().at(6)->trigger(); // 4.kurvo
        QCOMPARE(boxes_.size(), 1);
        QCOMPARE(boxes_[0].style, 48);
        QCOMPARE(boxes_[0].prompt,
                 kurvo::settings::readRowFile(files[3]).error
                     + QStringLiteral("\r\rIt is taken off the Recent Rows list."));
        // A failed pick leaves the rows as they were.
        QCOMPARE(windowRows(), before);
        QCOMPARE(
            recentTexts(),
            (QStringList{entry(1, 5), entry(2, 2), entry(3, 8), entry(4, 7), entry(5, 6), entry(6, 4), entry(7, 1)}));
    }

    // Off by default; when on, the rows at the close come back at the next start, undrawn.
    void reopensTheLastRowsWhenChosen()
    {
        newForm();
        const QImage startUp = picture()->image();
        QAction *reopen = action("mnuReopenLastRows");
        QVERIFY(reopen->isCheckable());
        QVERIFY(!reopen->isChecked());
        setRows({{0, "x * x"}, {2, "Sin(x)"}});
        closeForm();
        // With the choice off, closing writes no last-rows file.
        QVERIFY(!QFile::exists(statePath(QStringLiteral("last-rows.kurvo"))));
        newForm();
        QCOMPARE(windowRows(), startRows());

        // Turning the choice on stores it at once, as the next line checks.
        action("mnuReopenLastRows")->trigger();
        QVERIFY(kurvo::settings::choice(kurvo::settings::Choice::ReopenLastRows));
        setRows({{1, "x / 3"}, {5, "Cos(x) & \"\""}});
        paste(QStringLiteral("4"));
        const RowSet kept = windowRows();
        closeForm();
        newForm();
        QVERIFY(action("mnuReopenLastRows")->isChecked());
        QCOMPARE(windowRows(), kept);
        QVERIFY(text1(1)->isEnabled());
        // Row 1 is unticked in the kept rows, so its box comes back disabled.
        QVERIFY(!text1(0)->isEnabled());
        // Typed in, not drawn: the start-up frame, and the hint that the new scale waits.
        QCOMPARE(status(), QStringLiteral("Ready..."));
        QCOMPARE(captions("lblMxp").last(), QStringLiteral("10"));
        QVERIFY(!label(QStringLiteral("Label3"))->isHidden());
        QCOMPARE(picture()->image(), startUp);
        QVERIFY(boxes_.isEmpty());

        // Turned off: the kept rows are forgotten.
        action("mnuReopenLastRows")->trigger();
        // Turning the choice off removes the kept file straight away, not just at the next close.
        QVERIFY(!QFile::exists(statePath(QStringLiteral("last-rows.kurvo"))));
        closeForm();
        newForm();
        QCOMPARE(windowRows(), startRows());
    }

    // A choice that cannot be kept stays as it was, and a message says where and why.
    void aChoiceThatCannotBeKeptSaysWhy()
    {
        // A folder where the choices' file would go: no one can write the file there.
        QVERIFY(QDir().mkpath(kurvo::settings::choicesFilePath()));
        newForm();
        action("mnuReopenLastRows")->trigger();
        // When storing fails, the tick is put back, so the menu never shows a choice that was not
        // kept.
        QVERIFY(!action("mnuReopenLastRows")->isChecked());
        QCOMPARE(boxes_.size(), 1);
        QCOMPARE(boxes_[0].style, 48);
        QVERIFY2(boxes_[0].prompt.startsWith("The choice could not be kept in "
                                             + QDir::toNativeSeparators(kurvo::settings::choicesFilePath()) + "\r\r"),
                 qPrintable(boxes_[0].prompt));
        setRows({{0, "x"}});
        closeForm();
        // The choice stayed off, so closing keeps no rows.
        QVERIFY(!QFile::exists(statePath(QStringLiteral("last-rows.kurvo"))));
    }

    // Damaged state files are ignored at start and replaced.
    void startsWithDamagedStateFiles()
    {
        // The choice is stored before the window exists, so the start tries to restore the damaged
        // file.
        QVERIFY(kurvo::settings::setChoice(kurvo::settings::Choice::ReopenLastRows, true));
        QVERIFY(QDir().mkpath(statePath(QString())));
        // A row file cut short in the middle, followed by bytes that are not valid UTF-8.
        writeBytes(statePath(QStringLiteral("last-rows.kurvo")), "{\"format\": \"kurvo-rows\", \x01\xff");
        writeBytes(statePath(QStringLiteral("recent-rows.json")), "[\"/a.kurvo\", 3, {");
        newForm();
        QCOMPARE(windowRows(), startRows());
        QVERIFY(recentEntries().isEmpty());
        QVERIFY(boxes_.isEmpty());
        // Damaged state is skipped quietly: no message box and no fatal report.
        QVERIFY(fatalReports_.isEmpty());

        setRows({{0, "x"}});
        const RowSet rows = windowRows();
        const QString saved = path(QStringLiteral("state.kurvo"));
        // The save puts a recent entry, and the close writes a new last-rows file over the damaged
        // one.
        saveWithDialog(saved);
        closeForm();
        QCOMPARE(kurvo::settings::readRowFile(statePath(QStringLiteral("last-rows.kurvo"))).rows, rows);
        newForm();
        QCOMPARE(windowRows(), rows);
        const QFontMetrics metrics(control<QMenu>(QStringLiteral("mnuRecentRows"))->font());
        QCOMPARE(recentTexts(), QStringList{recentEntryText(1, saved, metrics)});
    }

    // Like every other control, opening, saving and the recent list wait while a drawing runs.
    void waitForADrawing()
    {
        newForm();
        // Saving once first gives the recent list one entry, so its menu would have something to
        // pick during the drawing.
        saveWithDialog(path(QStringLiteral("wait.kurvo")));
        setRows({{0, "x"}, {1, "x"}});
        const QList<QAction *> waiting = {action("mnuOpenRows"), action("mnuSaveRowsAs"),
                                          control<QMenu>(QStringLiteral("mnuRecentRows"))->menuAction()};
        bool seen = false;
        // Runs while the drawing lets events through. Every attempt below must be ignored because
        // those controls are disabled.
        QTimer::singleShot(0, [&] {
            seen = true;
            for (QAction *a : waiting)
                QVERIFY(!a->isEnabled());
            // The entry is still on the list, but the submenu itself cannot be opened.
            QVERIFY(recentEntries().size() == 1);
            QVERIFY(!waiting[2]->isEnabled());
            QTest::keyClick(picture(), Qt::Key_O, Qt::ControlModifier);
            QTest::keyClick(picture(), Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);
            recentEntries().first()->trigger();
        });
        form_->Command1_Click();
        QVERIFY(seen);
        QVERIFY(openRequests_.isEmpty());
        // The one save request is the one from before the drawing; the Ctrl+Shift+S during the
        // drawing added none.
        QCOMPARE(saveRequests_.size(), 1);
        QCOMPARE(text1(1)->text(), QStringLiteral("x"));
        // Everything is enabled again once the drawing returns.
        for (QAction *a : waiting)
            QVERIFY(a->isEnabled());
    }

    // `kurvo FILE.kurvo` opens the file as Open Rows... would, once the window is shown.
    void opensTheRowFileNamedOnTheCommandLine()
    {
        const QString good = path(QStringLiteral("command line.kurvo"));
        QCOMPARE(kurvo::settings::writeRowFile(awkwardRows(), good), std::nullopt);
        const QString bad = path(QStringLiteral("command line bad.kurvo"));
        // "[]" is valid JSON but not a row file's object, so the start has to report the reader's
        // error.
        writeBytes(bad, "[]");
        for (const QString &file : {good, bad}) {
            boxes_.clear();
            // The path goes in through QFile::encodeName, the way a command-line argument would
            // arrive. Window mode is expected for a lone file name.
            const CommandLine command = parseCommandLine({QFile::encodeName(file).toStdString()}, ".");
            QCOMPARE(command.mode, CommandLine::Mode::Window);
            // The window is built here instead of through newForm so that showMainWindow gets the
            // parsed options.
            form_ = std::make_unique<Form1>();
            showMainWindow(*form_, command.windowOptions);
            QVERIFY(QTest::qWaitForWindowExposed(form_.get()));
            if (file == good) {
                // The file is opened only after the window is shown, during later event
                // processing; hence the QTRY waits.
                QTRY_COMPARE(status(), kComplete);
                QCOMPARE(windowRows(), awkwardRows());
                QVERIFY(boxes_.isEmpty());
            } else {
                QTRY_COMPARE(boxes_.size(), 1);
                QCOMPARE(boxes_[0].prompt, kurvo::settings::readRowFile(bad).error);
                // After a bad file, the window keeps its start rows, undrawn, with the plain
                // start-up status.
                QCOMPARE(windowRows(), startRows());
                QCOMPARE(status(), QStringLiteral("Ready..."));
            }
        }
    }
};

QTEST_MAIN(Form1RowFilesTest)
#include "form1_row_files_test.moc"
