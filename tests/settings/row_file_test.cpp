/*
 * Tests the row file, a JSON form of a RowSet: a scale text plus a fixed array of rows, each a
 * text and a ticked flag. rowFileText makes the file's text, and writeRowFile saves it, returning
 * nullopt on success or an error message. parseRowFile and readRowFile give a RowFileRead that
 * holds either rows or an error naming the file. The checks cover exact round trips, a fixed line
 * layout, one message for each kind of bad input, the size limit, and named pipes and links. They
 * also use write_faults to fail each step of a save in turn; failingStep is shared with failAt
 * through a global, and the hook must be cleared again after each save.
 */
#include "settings/row_file.h"

#include "settings/atomic_replace.h"
#include "test_folder.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QString>

#include <sys/stat.h>

using namespace kurvo::settings;
using kurvo::RowSet;
using kurvo::settings::testing::entryNames;
using kurvo::settings::testing::readBytes;
using kurvo::settings::testing::TestFolder;
using kurvo::settings::testing::writeBytes;
namespace fs = std::filesystem;

// Lets gtest print QString values in failure messages as quoted UTF-8. It sits outside the unnamed
// namespace so gtest can find it through the argument's type.
void PrintTo(const QString &text, std::ostream *out)
{
    *out << '"' << text.toStdString() << '"';
}

namespace {

// Turns a filesystem path into the QString that the row-file functions take, through the path's
// narrow string form.
QString name(const fs::path &file)
{
    return QString::fromStdString(file.string());
}

// Texts that could go wrong in JSON: quotes and backslashes, multibyte and astral characters, all
// three line endings, a control byte, an empty row and surrounding blanks. The scale " 2,5 " keeps
// its blanks and comma, so it must be stored verbatim.
RowSet awkwardRows()
{
    RowSet set;
    set.scale = " 2,5 ";
    const char *const texts[] = {
        "\"quoted\" & 'single' \\ back\\slash",
        "Größe · x² · 角度 · 😀",
        "first line\nsecond\r\nthird\rfourth",
        "\ttab \x01 control </script> /slash/",
        "",
        "   spaces around   ",
        "Sin(x) & Cos(x)",
        "{\"text\": true}",
    };
    // The loop follows set.rows.size() while texts has eight entries, so the two must agree. i % 3
    // != 1 leaves rows 1, 4 and 7 unticked and ticks the rest.
    for (std::size_t i = 0; i < set.rows.size(); ++i)
        set.rows[i] = {texts[i], i % 3 != 1};
    return set;
}

TEST(RowFile, AwkwardTextsComeBackExactly)
{
    const TestFolder folder;
    const QString file = name(folder / "curves.kurvo");
    const RowSet saved = awkwardRows();
    // nullopt means the save succeeded. ASSERT stops here, because the read below needs the file.
    ASSERT_EQ(writeRowFile(saved, file), std::nullopt);
    const RowFileRead read = readRowFile(file);
    ASSERT_TRUE(read.rows.has_value()) << read.error.toStdString();
    EXPECT_EQ(*read.rows, saved);
    EXPECT_TRUE(read.error.isEmpty());
    // Saving what was read gives the same bytes: nothing drifts from save to save.
    EXPECT_EQ(rowFileText(*read.rows).toStdString(), readBytes(folder / "curves.kurvo"));
}

// Keys in a fixed order and a row a line, so that a change to one row is a change to one line.
TEST(RowFile, IsWrittenInAFixedOrderARowALine)
{
    // Only rows 0 and 2 are set. The expected text shows every one of the rows written, unset ones
    // as empty and unticked. The quote and line feed in row 2 are escaped, while ä stays a literal
    // character.
    RowSet set;
    set.scale = "5";
    set.rows[0] = {"x * x", true};
    set.rows[2] = {"\"ä\"\n", false};
    EXPECT_EQ(rowFileText(set).toStdString(),
              "{\n"
              "    \"format\": \"kurvo-rows\",\n"
              "    \"version\": 1,\n"
              "    \"scale\": \"5\",\n"
              "    \"rows\": [\n"
              "        { \"text\": \"x * x\", \"ticked\": true },\n"
              "        { \"text\": \"\", \"ticked\": false },\n"
              "        { \"text\": \"\\\"ä\\\"\\n\", \"ticked\": false },\n"
              "        { \"text\": \"\", \"ticked\": false },\n"
              "        { \"text\": \"\", \"ticked\": false },\n"
              "        { \"text\": \"\", \"ticked\": false },\n"
              "        { \"text\": \"\", \"ticked\": false },\n"
              "        { \"text\": \"\", \"ticked\": false }\n"
              "    ]\n"
              "}\n");
}

// A file written by hand may list fewer rows, in any key order, compactly.
TEST(RowFile, FewerRowsLeaveTheRestEmptyAndUnticked)
{
    // Rows 2 onward are absent, and the expected value leaves them as a default RowSet has them.
    // The name "hand.kurvo" is used only in error messages.
    const RowFileRead read = parseRowFile(
        R"({"rows":[{"ticked":false,"text":"x"},{"text":"2 * x","ticked":true}],"scale":"3","version":1,"format":"kurvo-rows"})",
        QStringLiteral("hand.kurvo"));
    ASSERT_TRUE(read.rows.has_value()) << read.error.toStdString();
    RowSet expected;
    expected.scale = "3";
    expected.rows[0] = {"x", false};
    expected.rows[1] = {"2 * x", true};
    EXPECT_EQ(*read.rows, expected);
}

// Builds a well-formed file from raw JSON fragments, so a case can break exactly one key.
// Fragments are inserted unquoted: "\"10\"" gives a text scale, while 10 gives a number.
QByteArray fileWith(const QByteArray &version, const QByteArray &scale, const QByteArray &rows)
{
    return "{\n \"format\": \"kurvo-rows\",\n \"version\": " + version + ",\n \"scale\": " + scale
        + ",\n \"rows\": " + rows + "\n}\n";
}

// Each message follows the quoted file name. Columns count characters, not bytes: in {"ä": ü} the
// ü is the seventh character, although ä takes two bytes in UTF-8, which would make it the eighth
// byte.
TEST(RowFile, BadFilesAreRefusedWithWhatIsWrong)
{
    const QByteArray row = R"({"text": "x", "ticked": true})";
    // Eight copies of the row with a comma, then one more row, makes nine rows, one over the
    // limit.
    const QByteArray nineRows = "[" + QByteArray(row + ",").repeated(8) + row + "]";
    QByteArray tooLarge = fileWith("1", "\"10\"", "[" + row + "]");
    // Blanks placed after the opening brace keep the JSON valid, so the only fault left is size.
    // The expected message shows the size check wins over everything else.
    tooLarge.insert(1, QByteArray(kRowFileMaxBytes, ' '));
    struct Case {
        const char *what;
        QByteArray bytes;
        QString problem;
    };
    const Case cases[] = {
        {"empty", "", "is empty."},
        {"blank", " \r\n\t\n", "is empty."},
        // Where and what, in the words of someone writing the file by hand.
        {"no ':'", "{\n  \"format\": \"kurvo-rows\",\n  \"version\" 1\n}",
         "is not JSON at line 3, column 14: a ':' is missing after a name."},
        {"a word, column in characters", "{\"ä\": ü}",
         "is not JSON at line 1, column 7: a value is expected: a \"text\", a number, true, false or null."},
        {"True", R"({"format": True})",
         "is not JSON at line 1, column 12: a value is expected: a \"text\", a number, true, false or null."},
        {"no ',' between keys", "{\"format\": \"kurvo-rows\"\n \"version\": 1}",
         "is not JSON at line 2, column 3: a ',' or the closing '}' is missing, or a name is not in double quotes."},
        {"single quotes", "{'format': 'kurvo-rows'}",
         "is not JSON at line 1, column 3: a ',' or the closing '}' is missing, or a name is not in double quotes."},
        {"no ',' between rows", R"({"rows": [{} {}]})",
         "is not JSON at line 1, column 15: a ',' is missing between two values."},
        {"',' before ']'", R"({"rows": [{},]})",
         "is not JSON at line 1, column 15: a ',' is not followed by a name in double quotes or a value."},
        {"text not closed", "{\"format\": \"kurvo-rows}",
         "is not JSON at line 1, column 24: a text has no closing '\"'."},
        {"ends after a number", "{\"version\": 1",
         "is not JSON at line 1, column 14: the file ends after a number, "
         "before its brackets are closed."},
        {"more after the end", "{}\n}", "is not JSON at line 2, column 1: something follows the last closing bracket."},
        {"not UTF-8", "{\"format\": \"\xff\"}", "is not JSON at line 1, column 13: a text is not valid UTF-8."},
        {"a list", "[1, 2]", "is not a Kurvo row file."},
        {"no marker", R"({"version": 1, "scale": "10", "rows": []})",
         "is not a Kurvo row file: it has no \"format\": \"kurvo-rows\"."},
        {"another marker", R"({"format": "kurvo-rowz"})", "is not a Kurvo row file."},
        {"newer", fileWith("2", "\"10\"", "[]"), "is of version 2, from a newer Kurvo: this Kurvo reads version 1."},
        // A key that is missing is named as missing, one of the wrong kind as such.
        {"no version", R"({"format": "kurvo-rows"})", "is not in the shape of a row file: it has no \"version\"."},
        {"version as text", fileWith("\"1\"", "\"10\"", "[]"),
         "is not in the shape of a row file: its \"version\" is not a whole number, 1 or more."},
        {"version 1.5", fileWith("1.5", "\"10\"", "[]"),
         "is not in the shape of a row file: its \"version\" is not a whole number, 1 or more."},
        {"version 0", fileWith("0", "\"10\"", "[]"),
         "is not in the shape of a row file: its \"version\" is not a whole number, 1 or more."},
        {"no scale", R"({"format": "kurvo-rows", "version": 1, "rows": []})",
         "is not in the shape of a row file: it has no \"scale\"."},
        {"scale a number", fileWith("1", "10", "[]"), "is not in the shape of a row file: its \"scale\" is not text."},
        {"no rows", R"({"format": "kurvo-rows", "version": 1, "scale": "10"})",
         "is not in the shape of a row file: it has no \"rows\"."},
        {"rows an object", fileWith("1", "\"10\"", "{}"),
         "is not in the shape of a row file: its \"rows\" is not a list."},
        {"nine rows", fileWith("1", "\"10\"", nineRows), "has 9 rows, more than 8."},
        {"row not an object", fileWith("1", "\"10\"", "[" + row + ", \"x\"]"),
         "is not in the shape of a row file: row 2 is not an object."},
        {"no text", fileWith("1", "\"10\"", R"([{"ticked": true}])"),
         "is not in the shape of a row file: row 1 has no \"text\"."},
        {"no tick", fileWith("1", "\"10\"", R"([{"text": "x"}])"),
         "is not in the shape of a row file: row 1 has no \"ticked\"."},
        {"tick as text", fileWith("1", "\"10\"", R"([{"text": "x", "ticked": "true"}])"),
         "is not in the shape of a row file: row 1 is neither ticked (true) nor unticked (false)."},
        {"too large", tooLarge, "is larger than 1 MiB."},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // The same path is given in every case, so each expected message can be built as a fixed
        // prefix plus the problem.
        const RowFileRead read = parseRowFile(c.bytes, QStringLiteral("dir/bad.kurvo"));
        EXPECT_FALSE(read.rows.has_value());
        EXPECT_EQ(read.error, "The row file \"dir/bad.kurvo\" " + c.problem);
    }

    // A row that is not text names its row.
    const auto withRow3 = [&](const QByteArray &text) {
        return parseRowFile(
            fileWith("1", "\"10\"", "[" + row + ", " + row + ", {\"text\": " + text + ", \"ticked\": true}]"),
            QStringLiteral("bad.kurvo"));
    };
    // A number, null and a list are each refused as a row text.
    for (const QByteArray text : {"3", "null", "[\"x\"]"}) {
        SCOPED_TRACE(text.toStdString());
        const RowFileRead read = withRow3(text);
        EXPECT_FALSE(read.rows.has_value());
        EXPECT_EQ(read.error, "In the row file \"bad.kurvo\", row 3 is not text.");
    }
    // Half a character would not survive the next save.
    const RowFileRead halfCharacter = withRow3("\"x \\ud800\"");
    EXPECT_FALSE(halfCharacter.rows.has_value());
    EXPECT_EQ(halfCharacter.error,
              "In the row file \"bad.kurvo\", the text of row 3 holds half a character (a lone \\u surrogate).");
}

TEST(RowFile, UnreadableFilesGiveTheSystemsReason)
{
    const TestFolder folder;
    // A missing file gives the system's own reason after the file name.
    const RowFileRead missing = readRowFile(name(folder / "missing.kurvo"));
    EXPECT_FALSE(missing.rows.has_value());
    EXPECT_EQ(missing.error,
              "The row file \"" + name(folder / "missing.kurvo") + "\" cannot be read: No such file or directory.");

    const RowFileRead folderRead = readRowFile(name(folder.path()));
    EXPECT_FALSE(folderRead.rows.has_value());
    // Only the prefix is checked, because the reason for failing to read a folder depends on the
    // system.
    EXPECT_TRUE(folderRead.error.startsWith("The row file \"" + name(folder.path()) + "\" cannot be read: "))
        << folderRead.error.toStdString();

    // Exactly 1 MiB is still read; the file's size counts, not what it claims.
    QByteArray largest = fileWith("1", "\"10\"", "[]");
    // Padding with line feeds keeps the JSON valid and makes the file exactly kRowFileMaxBytes.
    // The next file adds one blank, which is enough to be refused.
    largest.append(QByteArray(kRowFileMaxBytes - largest.size(), '\n'));
    writeBytes(folder / "largest.kurvo", largest.toStdString());
    EXPECT_TRUE(readRowFile(name(folder / "largest.kurvo")).rows.has_value());
    writeBytes(folder / "larger.kurvo", largest.toStdString() + " ");
    EXPECT_EQ(readRowFile(name(folder / "larger.kurvo")).error,
              "The row file \"" + name(folder / "larger.kurvo") + "\" is larger than 1 MiB.");
}

// A suffix is added only when the last name has none. The dot in "my.dir" does not count, and a
// different suffix such as .json is kept.
TEST(RowFile, SuffixIsAddedToANameWithoutOne)
{
    EXPECT_EQ(withRowFileSuffix(QStringLiteral("curves")), QStringLiteral("curves.kurvo"));
    EXPECT_EQ(withRowFileSuffix(QStringLiteral("my.dir/curves")), QStringLiteral("my.dir/curves.kurvo"));
    EXPECT_EQ(withRowFileSuffix(QStringLiteral("curves.kurvo")), QStringLiteral("curves.kurvo"));
    EXPECT_EQ(withRowFileSuffix(QStringLiteral("curves.json")), QStringLiteral("curves.json"));
}

// The hook takes a plain function, so the step to fail is passed through this global, which failAt
// compares against.
write_faults::Step failingStep;
bool failAt(write_faults::Step step)
{
    return step == failingStep;
}

// A save that fails anywhere leaves the earlier file as it was and nothing beside it.
TEST(RowFile, AFailedSaveLeavesTheOldFileAndNoPartOfTheNew)
{
    using write_faults::Step;
    RowSet before;
    before.rows[0] = {"x", true};
    // Each step the hook is asked about is failed in turn, with a fresh folder and a fresh file
    // each time.
    for (const Step step : {Step::CreateTemporary, Step::Flush, Step::Sync, Step::Close, Step::Rename}) {
        SCOPED_TRACE(static_cast<int>(step));
        const TestFolder folder;
        const QString file = name(folder / "curves.kurvo");
        // The old file is saved before the hook is set, so this save cannot fail.
        ASSERT_EQ(writeRowFile(before, file), std::nullopt);
        const std::string old = readBytes(folder / "curves.kurvo");
        failingStep = step;
        write_faults::setHookForTests(failAt);
        const std::optional<QString> error = writeRowFile(awkwardRows(), file);
        // The hook is cleared before any ASSERT can leave the test, so later saves in this and
        // other tests run normally.
        write_faults::setHookForTests(nullptr);
        ASSERT_TRUE(error.has_value());
        EXPECT_TRUE(error->startsWith("The row file \"" + file + "\" could not be saved: ")) << error->toStdString();
        EXPECT_EQ(readBytes(folder / "curves.kurvo"), old);
        // Besides the old bytes staying, no temporary may remain beside the file.
        EXPECT_EQ(entryNames(folder.path()), std::set<std::string>{"curves.kurvo"});
    }

    // The system's reasons, and what is there instead of a file: a folder that is not there, a
    // folder where the file would go.
    const TestFolder folder;
    const QString nowhere = name(folder / "no such folder" / "curves.kurvo");
    // The parent folder is missing, and the system's reason is passed through.
    EXPECT_EQ(writeRowFile(before, nowhere),
              "The row file \"" + nowhere + "\" could not be saved: No such file or directory.");
    fs::create_directories(folder / "taken.kurvo" / "inside");
    const QString taken = name(folder / "taken.kurvo");
    // A non-empty folder at the file's path gets its own message, and it is left in place.
    EXPECT_EQ(writeRowFile(before, taken),
              "The row file \"" + taken + "\" could not be saved: Is a folder, not a regular file.");
    EXPECT_EQ(entryNames(folder.path()), std::set<std::string>{"taken.kurvo"});
}

// A row file kept elsewhere through a link is saved there and the link stays; a named pipe
// is written into, never replaced, and without a reader the save says so at once.
TEST(RowFile, ALinkStaysALinkAndAPipeStaysAPipe)
{
    const TestFolder folder;
    RowSet rows;
    rows.rows[0] = {"x * x", true};
    fs::create_directory(folder / "kept");
    writeBytes(folder / "kept" / "curves.kurvo", "old");
    // A relative link. The save must follow it and write into kept/curves.kurvo.
    fs::create_symlink(fs::path("kept") / "curves.kurvo", folder / "curves.kurvo");
    ASSERT_EQ(writeRowFile(rows, name(folder / "curves.kurvo")), std::nullopt);
    EXPECT_TRUE(fs::is_symlink(folder / "curves.kurvo"));
    EXPECT_EQ(readBytes(folder / "kept" / "curves.kurvo"), rowFileText(rows).toStdString());
    // No temporary may remain beside the link's target either.
    EXPECT_EQ(entryNames(folder / "kept"), std::set<std::string>{"curves.kurvo"});

    ASSERT_EQ(mkfifo((folder / "pipe.kurvo").c_str(), 0600), 0);
    const QString pipe = name(folder / "pipe.kurvo");
    // With no reader on the pipe, the save returns at once with this message instead of waiting.
    // The pipe is still a pipe afterwards, not replaced by a regular file.
    EXPECT_EQ(writeRowFile(rows, pipe),
              "The row file \"" + pipe + "\" could not be saved: Nothing reads from the named pipe.");
    EXPECT_TRUE(fs::is_fifo(folder / "pipe.kurvo"));
    EXPECT_EQ(entryNames(folder.path()), (std::set<std::string>{"curves.kurvo", "kept", "pipe.kurvo"}));
}

} // namespace
