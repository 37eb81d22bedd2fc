// The main window and its evaluator under hostile input: every kind of bad scale, extreme
// and binary expressions, drawings where every row fails, and closing mid-drawing. Each
// case ends with the designed message or result, and the window still draws afterwards.
#include "window_fixture.h"

#include "eval/script_control.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <cmath>
#include <functional>
#include <set>

namespace {

const QString kComplete = QStringLiteral("Graph(s) Complete, READY...");

QString incomplete(int row)
{
    return QStringLiteral("Graph(s) Incomplete, due to an error in expression %1, READY...").arg(row);
}

QString repeated(const QString &part, int times)
{
    QString text;
    text.reserve(part.size() * times);
    for (int i = 0; i < times; ++i)
        text += part;
    return text;
}

// The graph colour of row 2.
const QColor kRow2Colour(0x00, 0x00, 0xFF);

// Runs a function on the first event of any kind once a condition holds.
class WhenReady : public QObject {
public:
    WhenReady(std::function<bool()> ready, std::function<void()> act) : ready_(std::move(ready)), act_(std::move(act))
    {
        qApp->installEventFilter(this);
    }
    ~WhenReady() override { qApp->removeEventFilter(this); }
    bool done() const { return done_; }

protected:
    bool eventFilter(QObject *, QEvent *) override
    {
        if (!done_ && ready_()) {
            done_ = true;
            act_();
        }
        return false;
    }

private:
    std::function<bool()> ready_;
    std::function<void()> act_;
    bool done_ = false;
};

} // namespace

class WindowFaultsTest : public QObject, protected kurvo::testing::WindowFixture {
    Q_OBJECT

private:
    // Rows are pasted: a paste brings binary and megabyte texts in at once.
    void setRows(const QMap<int, QString> &rows) { WindowFixture::setRows(rows, Entry::Pasted); }

    // The window is idle again and an ordinary drawing of y = x succeeds at the box's scale.
    void checkStillDraws()
    {
        QVERIFY(frame()->isEnabled());
        QVERIFY(label(QStringLiteral("Label7"))->isHidden());
        QVERIFY(fatalReports_.isEmpty());
        boxes_.clear();
        setRows({{0, QStringLiteral("x")}});
        draw();
        QVERIFY(boxes_.isEmpty());
        QCOMPARE(status(), kComplete);
        QCOMPARE(label(QStringLiteral("lblMxp(10)"))->text(), combo()->currentText());
        const double half = combo()->currentText().toDouble() / 2;
        QCOMPARE(colourAt(half, half), text1(0)->foreColor());
    }

    void checkScaleBoxConsistent(const QString &shown, bool rejected, bool hint)
    {
        QCOMPARE(combo()->currentText(), shown);
        QCOMPARE(form_->plotState().LastScale, shown);
        QCOMPARE(form_->plotState().OldScale, shown.toShort());
        QCOMPARE(label(QStringLiteral("Label3"))->isVisible(), hint);
        if (rejected)
            QTRY_VERIFY(picture()->hasFocus());
        QVERIFY(fatalReports_.isEmpty());
    }

    // Draws the fetched expression in row 2 and checks the designed outcome.
    void drawExpressionInRow2()
    {
        QFETCH(QString, expression);
        QFETCH(QString, error);
        QFETCH(bool, drawsTheDiagonal);
        newForm();
        // At scale 1 a row has 21 samples, which keeps megabyte expressions quick.
        paste(combo()->lineEdit(), QStringLiteral("1"));
        setRows({{1, expression}});
        QCOMPARE(text1(1)->text(), expression); // the box keeps the whole paste
        draw();
        if (error.isEmpty()) {
            QVERIFY2(boxes_.isEmpty(), qPrintable(boxes_.value(0).detail.left(200)));
            QCOMPARE(status(), kComplete);
        } else {
            QCOMPARE(boxes_.size(), 1);
            QCOMPARE(boxes_[0].prompt,
                     QStringLiteral("There was an error in expression 2. The graph of expression 2 "
                                    "may not be complete or may be incorrect. Any proceeding "
                                    "expression's graphs will not have been drawn."));
            QCOMPARE(boxes_[0].style, 64);
            QVERIFY2(boxes_[0].detail.startsWith(error), qPrintable(boxes_[0].detail.left(200)));
            // Each of these texts does not compile: the detail says where in it, no x.
            QVERIFY2(boxes_[0].detail.contains(QStringLiteral(" of the expression"))
                         && !boxes_[0].detail.contains(QStringLiteral("x = ")),
                     qPrintable(boxes_[0].detail.left(200)));
            QCOMPARE(status(), incomplete(2));
        }
        QCOMPARE(colourAt(0.5, 0.5) == kRow2Colour, drawsTheDiagonal);
        checkStillDraws();
    }

private slots:
    void initTestCase()
    {
        // As in the program: closing the main window ends it.
        QApplication::setQuitOnLastWindowClosed(true);
    }

    void init()
    {
        setUpWindow();
        // The coarsest step keeps drawings quick; the densest is set where it matters.
        writeAccuracy("1");
    }

    void cleanup() { tearDownWindow(); }

    void scaleBoxRejectsBadPastes_data()
    {
        QTest::addColumn<QString>("input");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<bool>("rejected");
        const auto accepted = [](const char *name, const QString &input, const char *shown) {
            QTest::newRow(name) << input << QString::fromLatin1(shown) << false;
        };
        const auto rejected = [](const char *name, const QString &input) {
            QTest::newRow(name) << input << QStringLiteral("10") << true;
        };
        // The ends of the range and of the rounding to whole numbers.
        accepted("1", "1", "1");
        accepted("100", "100", "100");
        rejected("0", "0");
        rejected("101", "101");
        rejected("-0", "-0");
        accepted("+5", "+5", "5");
        accepted("just above a half", "0.50001", "1");
        accepted("half to even", "1.5", "2");
        accepted("just below 100.5", "100.49999", "100");
        rejected("just above 100.5", "100.50001");
        rejected("-0.4 rounds to 0", "-0.4");
        // Exponents.
        accepted("1e2", "1e2", "100");
        accepted("10E-1", "10E-1", "1");
        rejected("1e-1 rounds to 0", "1e-1");
        rejected("exponent without digits", "1e");
        rejected("exponent alone", "e2");
        rejected("fractional exponent", "1e2.5");
        // 16-bit integers and beyond.
        rejected("32767", "32767");
        rejected("32768", "32768");
        rejected("-32768", "-32768");
        rejected("-32769", "-32769");
        rejected("beyond double", "1e309");
        rejected("400 digits", "1" + QString(400, '0'));
        rejected("far below zero", "-1e99999999999999999999");
        // Blanks, signs and decimal marks.
        accepted("trailing blank", "7 ", "7");
        accepted("tabs around", "\t7\t", "7");
        rejected("blank only", " ");
        rejected("two numbers", "7 7");
        accepted("trailing mark", "2.", "2");
        accepted("leading mark", ".6", "1");
        rejected("mark alone", ".");
        rejected("two marks", "1.2.3");
        rejected("two signs", "--5");
        rejected("sign after", "5-");
        // Forms other readers take for numbers.
        rejected("inf", "inf");
        rejected("nan", "nan");
        rejected("Infinity", "Infinity");
        rejected("C hexadecimal", "0x10");
        rejected("VB hexadecimal", "&H10");
        rejected("thousands separator", "1,000");
        // Characters that are digits or blanks only to Unicode, and binary.
        rejected("full-width digit", QStringLiteral("\uFF15"));
        rejected("Arabic-Indic digit", QStringLiteral("\u0665"));
        rejected("superscript digit", QStringLiteral("\u00B2"));
        rejected("no-break space", QStringLiteral("5\u00A0"));
        rejected("NUL after a digit", QString("5") + QChar(0));
        rejected("NUL alone", QString(QChar(0)));
        rejected("control character", QStringLiteral("5\x01"));
        rejected("lone surrogate", QString("5") + QChar(0xD800));
        rejected("line break", "5\n");
        // Long texts; the box itself keeps at most 32,767 characters of a paste.
        accepted("many leading zeros", QString(30000, '0') + "5", "5");
        accepted("many trailing decimals", "5." + QString(30000, '0'), "5");
        rejected("a megabyte of digits", QString(1 << 20, '5'));
        rejected("a megabyte of letters", QString(1 << 20, 'x'));
    }

    void scaleBoxRejectsBadPastes()
    {
        QFETCH(QString, input);
        QFETCH(QString, shown);
        QFETCH(bool, rejected);
        newForm();
        paste(combo()->lineEdit(), input);
        // A rejection leaves the hint as it was: hidden since the start.
        checkScaleBoxConsistent(shown, rejected, !rejected && shown != QLatin1String("10"));
        checkStillDraws();
    }

    // Typed, every keystroke is checked; after a rejection the focus is on the plot area,
    // so the keys that follow no longer reach the box.
    void scaleBoxRejectsBadKeystrokes_data()
    {
        QTest::addColumn<QString>("keys"); // '\b' is Backspace, '\x7f' Home and Delete
        QTest::addColumn<QString>("shown");
        QTest::addColumn<bool>("rejected");
        QTest::addColumn<bool>("hint"); // any accepted value on the way differed from 10
        QTest::newRow("0") << "0"
                           << "10" << true << false;
        QTest::newRow("delete down to 0") << "\x7f"
                                          << "10" << true << false;
        QTest::newRow("sign first") << "-5"
                                    << "10" << true << false;
        QTest::newRow("mark first") << ".5"
                                    << "10" << true << false;
        QTest::newRow("blank first") << " 5"
                                     << "10" << true << false;
        QTest::newRow("letter") << "x"
                                << "10" << true << false;
        QTest::newRow("leading zero") << "05"
                                      << "10" << true << false;
        QTest::newRow("up to 100") << "100"
                                   << "100" << false << true;
        QTest::newRow("past 100") << "1010"
                                  << "10" << true << true;
        QTest::newRow("exponent") << "1e2"
                                  << "1" << true << true;
        QTest::newRow("decimal mark goes at once") << "2.5"
                                                   << "25" << false << true;
        QTest::newRow("backspace to empty") << "5\b"
                                            << "5" << true << true;
        QTest::newRow("delete to empty") << "7\x7f"
                                         << "7" << true << true;
        QTest::newRow("control character") << "5\x01"
                                           << "5" << false << true;
    }
    void scaleBoxRejectsBadKeystrokes()
    {
        QFETCH(QString, keys);
        QFETCH(QString, shown);
        QFETCH(bool, rejected);
        QFETCH(bool, hint);
        newForm();
        QLineEdit *edit = combo()->lineEdit();
        edit->setFocus();
        QTRY_VERIFY(edit->hasFocus());
        edit->selectAll();
        for (const QChar key : keys) {
            QWidget *target = QApplication::focusWidget();
            QVERIFY(target);
            if (key == u'\b') {
                QTest::keyClick(target, Qt::Key_Backspace);
            } else if (key == u'\x7f') {
                QTest::keyClick(target, Qt::Key_Home);
                QTest::keyClick(target, Qt::Key_Delete);
            } else if (!key.isPrint()) {
                QTest::sendKeyEvent(QTest::Click, target, Qt::Key_unknown, QString(key), Qt::NoModifier);
            } else {
                QTest::keyClicks(target, QString(key));
            }
        }
        checkScaleBoxConsistent(shown, rejected, hint);
        checkStillDraws();
    }

    void extremeExpressionsEndAsDesigned_data()
    {
        QTest::addColumn<QString>("expression");
        QTest::addColumn<QString>("error"); // the start of the error's description, or empty
        QTest::addColumn<bool>("drawsTheDiagonal");
        const int megabyte = 1 << 20;
        QTest::newRow("a megabyte of blanks, then x") << QString(megabyte, ' ') + "x"
                                                      << "" << true;
        QTest::newRow("a megabyte long sum") << "x" + repeated(" + 0", megabyte / 4) << "" << true;
        QTest::newRow("a megabyte long sum with a trailing operator")
            << repeated("1 + ", megabyte / 4) << "Syntax error" << false;
        QTest::newRow("a megabyte long text") << "\"" + QString(megabyte, 'a') + "\""
                                              << "" << false;
        QTest::newRow("a megabyte long name") << QString(megabyte, 'x') << "Identifier too long" << false;
        QTest::newRow("a megabyte long number") << QString(megabyte, '9') << "Invalid number" << false;
        QTest::newRow("nested inside the bound") << repeated("(", 100) + "x" + repeated(")", 100) << "" << true;
        QTest::newRow("nested 100,000 deep")
            << repeated("(", 100000) + "x" + repeated(")", 100000) << "Out of stack space" << false;
        QTest::newRow("100,000 signs") << repeated("-", 100000) + "x"
                                       << "Out of stack space" << false;
        QTest::newRow("calls nested 10,000 deep")
            << repeated("Abs(", 10000) + "x" + repeated(")", 10000) << "Out of stack space" << false;
        QTest::newRow("a megabyte of opening parentheses") << QString(megabyte, '(') << "Out of stack space" << false;
        QTest::newRow("binary") << QString::fromLatin1("x\0\x01\x7f\xff", 5) << "Invalid character" << false;
        QTest::newRow("NUL after the expression") << QString("x") + QChar(0) << "Invalid character" << false;
        QTest::newRow("line break inside") << "x\n+ 1"
                                           << "Expected end of statement" << false;
        QTest::newRow("line break at the end") << "x\n"
                                               << "" << true;
        QTest::newRow("binary inside a text") << "Len(\"" + QString::fromLatin1("\0\x01\x7f\xff", 4) + "\") + x - 4"
                                              << "" << true;
    }
    void extremeExpressionsEndAsDesigned() { drawExpressionInRow2(); }

    // Every character, alone, between operands and inside a text, gives a value or the
    // error event with a number of the evaluator's table; nothing else escapes the evaluator,
    // which would end a row silently.
    void everyCharacterGivesAValueOrAScriptError()
    {
        ScriptControl control;
        ScriptControl *sc = &control;
        sc->ExecuteStatement(QStringLiteral("x = 2.5"));
        const std::set<int> documented = {5,    6,    7,    11,   13,   28,   94,   450, 500,
                                          1002, 1006, 1007, 1025, 1030, 1031, 1032, 1033};
        QSignalSpy errors(sc, &ScriptControl::Error);
        int failures = 0;
        int calls = 0;
        for (char32_t c = 0; c <= 0x10FFFF; c = c < 0xFFFF ? c + 1 : c + 0x101) {
            const QString ch = c > 0xFFFF ? QString::fromUcs4(&c, 1) : QString(QChar(static_cast<char16_t>(c)));
            for (const QString &text : {ch, "x " + ch + " 2", "x" + ch, "Len(\"" + ch + "\")"}) {
                ++calls;
                try {
                    sc->Eval(text);
                } catch (const kurvo::eval::ScriptError &error) {
                    ++failures;
                    if (!documented.count(error.number) || error.column < 1)
                        QFAIL(qPrintable(QStringLiteral("U+%1 in '%2': error %3 at column %4")
                                             .arg(quint32(c), 4, 16, QChar('0'))
                                             .arg(text)
                                             .arg(error.number)
                                             .arg(error.column)));
                } catch (...) {
                    QFAIL(qPrintable(
                        QStringLiteral("U+%1 in '%2': no script error").arg(quint32(c), 4, 16, QChar('0')).arg(text)));
                }
            }
        }
        QCOMPARE(errors.count(), failures);
        QVERIFY(failures > 0 && failures < calls);
        QCOMPARE(sc->Eval(QStringLiteral("x * 2")), QVariant(5.0));
    }

    // One representative of each class of character, typed into a row and drawn.
    void characterClassesInARowEndAsDesigned_data()
    {
        QTest::addColumn<QString>("expression");
        QTest::addColumn<QString>("error");
        QTest::addColumn<bool>("drawsTheDiagonal");
        QTest::newRow("letters in any case") << "X"
                                             << "" << true;
        QTest::newRow("digits") << "0123456789"
                                << "" << false;
        QTest::newRow("blanks only") << " \t "
                                     << "" << false;
        QTest::newRow("operator alone") << "*"
                                        << "Syntax error" << false;
        QTest::newRow("open parenthesis") << "(x"
                                          << "Expected ')'" << false;
        QTest::newRow("close parenthesis") << "x)"
                                           << "Expected end of statement" << false;
        QTest::newRow("open bracket") << "[x"
                                      << "Expected ']'" << false;
        QTest::newRow("quote") << "\"x"
                               << "Unterminated string constant" << false;
        QTest::newRow("punctuation") << "x ; 1"
                                     << "Invalid character" << false;
        QTest::newRow("underscore first") << "_x"
                                          << "Invalid character" << false;
        QTest::newRow("accented letter") << QStringLiteral("x\u00E9") << "Invalid character" << false;
        QTest::newRow("Greek letter") << QStringLiteral("\u03C0 * x") << "Invalid character" << false;
        QTest::newRow("CJK") << QStringLiteral("\u4E2D") << "Invalid character" << false;
        QTest::newRow("multiplication sign") << QStringLiteral("x \u00D7 1") << "Invalid character" << false;
        QTest::newRow("full-width digit") << QStringLiteral("\uFF11 * x") << "Invalid character" << false;
        QTest::newRow("no-break space") << QStringLiteral("1 *\u00A0x") << "Invalid character" << false;
        QTest::newRow("zero-width space") << QStringLiteral("x\u200B") << "Invalid character" << false;
        QTest::newRow("byte-order mark") << QStringLiteral("\uFEFFx") << "Invalid character" << false;
        QTest::newRow("right-to-left override") << QStringLiteral("\u202Ex") << "Invalid character" << false;
        QTest::newRow("line separator") << QStringLiteral("x\u2028") << "Invalid character" << false;
        QTest::newRow("emoji") << QString::fromUtf8("x \xF0\x9F\x98\x80") << "Invalid character" << false;
        QTest::newRow("lone surrogate") << QString("x ") + QChar(0xDC00) << "Invalid character" << false;
        QTest::newRow("private use") << QStringLiteral("x\uE000") << "Invalid character" << false;
        QTest::newRow("all of them inside a text")
            << QString::fromUtf8("Len(\"\xC3\xA9\xCF\x80\xE4\xB8\xAD\xEF\xBC\x91\xC2\xA0\xE2\x80\x8B\") + x - 6") << ""
            << true;
    }
    void characterClassesInARowEndAsDesigned() { drawExpressionInRow2(); }

    // Every row fails, each in its own way; a drawing stops at the first ticked one, and
    // unticking it lets the next drawing reach the next.
    void aDrawingInWhichEveryRowFails()
    {
        newForm();
        struct Row {
            QString expression;
            QString error;
            QString end; // of the detail: the x, or for a text that does not compile where in it
        };
        const Row rows[8] = {
            {"1 / 0", "Division by zero", "x = 10"},
            {"Sqr(x + 9.95)", "Invalid procedure call or argument", "x = -10"}, // only the last sample
            {"y", "Variable is undefined", "x = 10"},
            {"x +", "Syntax error", "at the end of the expression (column 4)"},
            {"Exp(x * 100)", "Overflow", "x = 10"},
            {"\"a\" * x", "Type mismatch", "x = 10"},
            {"Sin(x, 2)", "Wrong number of arguments", "x = 10"},
            {repeated("(", 1000) + "x" + repeated(")", 1000), "Out of stack space",
             "where it reads \"" + repeated("(", 20) + "...\""},
        };
        QMap<int, QString> ticked;
        for (int i = 0; i < 8; ++i)
            ticked.insert(i, rows[i].expression);
        setRows(ticked);
        for (int failing = 0; failing < 8; ++failing) {
            boxes_.clear();
            draw();
            QCOMPARE(boxes_.size(), 1);
            QVERIFY(boxes_[0].prompt.startsWith(QStringLiteral("There was an error in expression %1. The graph of "
                                                               "expression %1 may")
                                                    .arg(failing + 1)));
            QVERIFY2(boxes_[0].detail.startsWith(rows[failing].error), qPrintable(boxes_[0].detail));
            QVERIFY2(boxes_[0].detail.endsWith(rows[failing].end), qPrintable(boxes_[0].detail.left(200)));
            QCOMPARE(status(), incomplete(failing + 1));
            // The row that fails only at its last sample drew everything before it.
            if (failing == 1)
                QCOMPARE(colourAt(0, std::sqrt(9.95)), kRow2Colour);
            QVERIFY(frame()->isEnabled());
            QVERIFY(label(QStringLiteral("Label7"))->isHidden());
            QCOMPARE(form_->plotState().EvalError, false);
            QTest::mouseClick(check1(failing), Qt::LeftButton, {}, QPoint(4, 10));
            QVERIFY(!check1(failing)->isChecked());
        }
        boxes_.clear();
        draw();
        QVERIFY(boxes_.isEmpty());
        QCOMPARE(status(), kComplete);
        checkStillDraws();
    }

    // The densest drawing, eight rows at scale 100 and step 0.001, closed at once and
    // closed after two rows: the drawing stops and the program ends.
    void closingDuringTheDensestDrawing_data()
    {
        QTest::addColumn<int>("closeAtRow"); // the row whose start lets the close through
        QTest::newRow("at once") << 1;
        QTest::newRow("after two rows") << 3;
    }
    void closingDuringTheDensestDrawing()
    {
        QFETCH(int, closeAtRow);
        writeAccuracy("3");
        newForm();
        paste(combo()->lineEdit(), QStringLiteral("100"));
        QMap<int, QString> rows;
        for (int i = 0; i < 8; ++i)
            rows.insert(i, QStringLiteral("x / %1 - %2").arg(i + 1).arg(i * 5));
        setRows(rows);
        QCOMPARE(form_->plotState().StepSize.raw(), 10);

        const QString closingStatus = QStringLiteral("Rendering and Drawing Graph (Expression: %1)...").arg(closeAtRow);
        QPointer<Form1> form = form_.get();
        WhenReady closer([&] { return form && form->isVisible() && status() == closingStatus; },
                         [&] { form->close(); });
        QSignalSpy lastClosed(qApp, &QGuiApplication::lastWindowClosed);
        int exitCode = -1;
        // As in the program: the event loop runs, the user draws and closes the window.
        QTimer::singleShot(0, this, [&] { draw(); });
        exitCode = QApplication::exec();
        QCOMPARE(exitCode, 0);
        QVERIFY(closer.done());
        QCOMPARE(lastClosed.count(), 1);
        QVERIFY(form_->isHidden());
        // The drawing stopped at the row where the close came through.
        QCOMPARE(form_->plotState().ExprIndex, closeAtRow - 1);
        for (int i = 0; i < 8; ++i)
            QCOMPARE(colourAt(50, 50.0 / (i + 1) - i * 5) == text1(i)->foreColor(), i < closeAtRow - 1);
        QVERIFY(boxes_.isEmpty());
        QVERIFY(fatalReports_.isEmpty());
    }
};

QTEST_MAIN(WindowFaultsTest)
#include "window_faults_test.moc"
