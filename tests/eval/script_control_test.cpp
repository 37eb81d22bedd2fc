/*
 * Qt tests for ScriptControl, a QObject that runs VBScript-style text. Eval returns a QVariant
 * whose metatype follows the script value's type, and ExecuteStatement runs statements whose
 * variables persist until Reset. A failing call emits Error, sets errorNumber, errorDescription,
 * errorColumn and errorCompiling, and then throws ScriptError. Prepared handles must report
 * exactly as the text they came from, evalBlock fills an array without reporting, and the
 * operations can be reached by name through the meta-object system.
 */
#include "eval/script_control.h"

#include <QLocale>
#include <QMetaObject>
#include <QSignalSpy>
#include <QTest>

#include <array>
#include <cmath>
#include <stdexcept>

class ScriptControlTest : public QObject {
    Q_OBJECT

private slots:
    void valuesMapToVariants_data();
    void valuesMapToVariants();
    void failureEmitsErrorBeforeThrowing();
    void statementsAndTheDrawingsPath();
    void preparedTextsReportAsTheirTexts();
    void onlyVBScriptIsALanguage();
    void operationsAreInvokableByName();
    void decimalSeparatorIsTheSystems();
};

// One row per script value type. Integer maps to qint16 (Short), Long to qint32 (Int), Byte to
// quint8 and Single to float.
void ScriptControlTest::valuesMapToVariants_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("metaType");
    QTest::addColumn<QVariant>("expected");

    QTest::newRow("Empty") << "Empty" << int(QMetaType::UnknownType) << QVariant();
    QTest::newRow("Null") << "Null" << int(QMetaType::Nullptr) << QVariant::fromValue(nullptr);
    QTest::newRow("Boolean") << "1 < 2" << int(QMetaType::Bool) << QVariant(true);
    QTest::newRow("Byte") << "CByte(200)" << int(QMetaType::UChar) << QVariant::fromValue<quint8>(200);
    // -2 * 3 gives -6, which fits in 16 bits, so the result stays Integer.
    QTest::newRow("Integer") << "-2 * 3" << int(QMetaType::Short) << QVariant::fromValue<qint16>(-6);
    // 10 * 4000 gives 40000, which is beyond the 16-bit range, so the product widens to Long.
    QTest::newRow("Long") << "10 * 4000" << int(QMetaType::Int) << QVariant::fromValue<qint32>(40000);
    QTest::newRow("Single") << "CSng(1.5)" << int(QMetaType::Float) << QVariant::fromValue<float>(1.5f);
    // Division of two integers still yields Double: 1 / 4 gives 0.25.
    QTest::newRow("Double") << "1 / 4" << int(QMetaType::Double) << QVariant(0.25);
    // & joins a non-ASCII literal, written as UTF-8 bytes, with the number 1 turned into the text
    // "1".
    QTest::newRow("String") << "\"\xC3\xA9t\xC3\xA9\" & 1" << int(QMetaType::QString)
                            << QVariant(QString::fromUtf8("\xC3\xA9t\xC3\xA9"
                                                          "1"));
}

void ScriptControlTest::valuesMapToVariants()
{
    QFETCH(QString, text);
    QFETCH(int, metaType);
    QFETCH(QVariant, expected);
    ScriptControl control;
    const QVariant result = control.Eval(text);
    // The metatype id is compared on its own because QVariant equality can hold across different
    // numeric types.
    QCOMPARE(result.metaType().id(), metaType);
    QCOMPARE(result, expected);
}

void ScriptControlTest::failureEmitsErrorBeforeThrowing()
{
    ScriptControl control;
    bool thrown = false;
    int emitted = 0;
    int numberWhenEmitted = 0;
    // Starts true, so the later check passes only if the slot ran while thrown was still false,
    // that is, before the exception reached the catch.
    bool thrownWhenEmitted = true;
    connect(&control, &ScriptControl::Error, this, [&] {
        ++emitted;
        numberWhenEmitted = control.errorNumber();
        thrownWhenEmitted = thrown;
    });

    try {
        // The error column is 9. The accented letter counts as one character, so the characters
        // run quote, letter, quote, space, &, space, 1, space, and then the / at position 9.
        // Counting UTF-8 bytes would give 10.
        control.Eval(QString::fromUtf8("\"\xC3\xA9\" & 1 / 0"));
    } catch (const kurvo::eval::ScriptError &error) {
        thrown = true;
        QCOMPARE(QString::fromStdString(error.what()), QStringLiteral("Division by zero"));
    }
    QVERIFY(thrown);
    QCOMPARE(emitted, 1);
    QVERIFY(!thrownWhenEmitted);
    QCOMPARE(numberWhenEmitted, 11);
    QCOMPARE(control.errorNumber(), 11);
    QCOMPARE(control.errorDescription(), QStringLiteral("Division by zero"));
    QCOMPARE(control.errorColumn(), 9);

    // An undefined variable fails while running, with number 500, so errorCompiling stays false.
    QVERIFY_THROWS_EXCEPTION(kurvo::eval::ScriptError, control.ExecuteStatement(QStringLiteral("x = y")));
    QCOMPARE(emitted, 2);
    QCOMPARE(control.errorNumber(), 500);
    QCOMPARE(control.errorDescription(), QStringLiteral("Variable is undefined: 'y'"));
    QVERIFY(!control.errorCompiling());

    // A text that does not compile is told apart from one that failed as it ran.
    QVERIFY_THROWS_EXCEPTION(kurvo::eval::ScriptError, control.Eval(QStringLiteral("1 +")));
    QCOMPARE(emitted, 3);
    QCOMPARE(control.errorNumber(), 1002);
    QVERIFY(control.errorCompiling());

    // A successful call emits nothing, and 1 + 1 stays Integer.
    QCOMPARE(control.Eval(QStringLiteral("1 + 1")), QVariant::fromValue<qint16>(2));
    QCOMPARE(emitted, 3);
}

void ScriptControlTest::statementsAndTheDrawingsPath()
{
    ScriptControl control;
    control.ExecuteStatement(QStringLiteral("Dim x"));
    control.ExecuteStatement(QStringLiteral("x = 10"));
    // EvalValue returns the engine's own value type, not a QVariant. Variables set by
    // ExecuteStatement persist from call to call.
    QCOMPARE(control.EvalValue("x * x").asInteger(), 100);
    // ExecuteStatement is called here with a C string and with std::string_view as well as with
    // QString.
    control.ExecuteStatement("x = x - 0.001");
    QCOMPARE(control.EvalValue("x").asDouble(), 10 - 0.001);

    QSignalSpy errors(&control, &ScriptControl::Error);
    control.ExecuteStatement(std::string_view("x = x - 10"));
    // x is now -0.001, so Sqr fails with error 5 and emits exactly one Error.
    QVERIFY_THROWS_EXCEPTION(kurvo::eval::ScriptError, control.EvalValue("Sqr(x)"));
    QCOMPARE(errors.count(), 1);
    QCOMPARE(control.errorNumber(), 5);

    // Reset drops the variables, so x is undefined again (500), and engine() stays usable
    // afterwards.
    control.Reset();
    QVERIFY_THROWS_EXCEPTION(kurvo::eval::ScriptError, control.EvalValue("x"));
    QCOMPARE(control.errorNumber(), 500);
    QCOMPARE(control.engine().Eval("2 + 2").asInteger(), 4);
}

// Preparing emits nothing, even for a text that does not compile; a call with the
// handle reports what the call with the text reports, inside the call; a block
// never fails and so never reports.
void ScriptControlTest::preparedTextsReportAsTheirTexts()
{
    ScriptControl control;
    QSignalSpy errors(&control, &ScriptControl::Error);
    // broken does not compile, yet preparing it neither throws nor emits. Its error appears only
    // when it is evaluated.
    kurvo::eval::PreparedExpression broken = control.prepareExpression("(x + 1");
    kurvo::eval::PreparedExpression root = control.prepareExpression("Sqr(x)");
    kurvo::eval::PreparedStatement assignment = control.prepareStatement("x = y");
    kurvo::eval::PreparedStatement step = control.prepareStatement("x = x - 0.5");
    QCOMPARE(errors.count(), 0);

    // x = 1.25 gives the block below a valid starting point and makes the text calls fail only
    // where each is meant to.
    control.ExecuteStatement("x = 1.25");
    struct Report {
        int number;
        QString description;
        int column;
        bool operator==(const Report &) const = default;
    };
    // Runs a call that must fail. It checks that ScriptError was thrown, that Error fired before
    // the throw reached the catch and that exactly one Error was emitted, then captures the error
    // properties so the report from a text and from its handle can be compared whole.
    auto reportOf = [&](auto call) {
        const int before = errors.count();
        bool emittedBeforeThrow = false;
        const auto connection = connect(&control, &ScriptControl::Error, this, [&] { emittedBeforeThrow = true; });
        bool thrown = false;
        try {
            call();
        } catch (const kurvo::eval::ScriptError &) {
            thrown = true;
        }
        disconnect(connection);
        // QVERIFY and QCOMPARE return from the enclosing function when they fail. The immediately
        // called void lambda keeps that return out of reportOf, which must return a Report.
        [&] {
            QVERIFY(thrown);
            QVERIFY(emittedBeforeThrow);
            QCOMPARE(errors.count(), before + 1);
        }();
        return Report{control.errorNumber(), control.errorDescription(), control.errorColumn()};
    };
    const Report brokenByText = reportOf([&] { control.EvalValue("(x + 1"); });
    QCOMPARE(reportOf([&] { control.EvalValue(broken); }), brokenByText);
    QCOMPARE(brokenByText.number, 1006);
    const Report assignmentByText = reportOf([&] { control.ExecuteStatement("x = y"); });
    QCOMPARE(reportOf([&] { control.ExecuteStatement(assignment); }), assignmentByText);
    QCOMPARE(assignmentByText.description, QStringLiteral("Variable is undefined: 'y'"));

    std::array<double, 8> values{};
    const int reported = errors.count();
    // Starting at x = 1.25 and stepping by -0.5: values[0] is Sqr(1.25), values[1] is Sqr(0.75)
    // and values[2] is Sqr(0.25), which is 0.5. The step then reaches -0.25, Sqr fails and the
    // block stops after 3 values without emitting Error.
    QCOMPARE(control.evalBlock(root, step, values.size(), values.data()), std::size_t{3});
    QCOMPARE(values[2], std::sqrt(0.25));
    QCOMPARE(errors.count(), reported);
    // The block left x at -0.25, so Sqr fails by text and by handle alike, with error 5.
    const Report rootByText = reportOf([&] { control.EvalValue("Sqr(x)"); });
    QCOMPARE(reportOf([&] { control.EvalValue(root); }), rootByText);
    QCOMPARE(rootByText.number, 5);
}

void ScriptControlTest::onlyVBScriptIsALanguage()
{
    ScriptControl control;
    // Language is readable through QObject::property, so it is a declared Qt property.
    QCOMPARE(control.property("Language").toString(), QStringLiteral("VBScript"));
    // The name is matched without regard to case and stored in its canonical spelling. Any other
    // language throws std::invalid_argument.
    control.setLanguage(QStringLiteral("vbscript"));
    QCOMPARE(control.Language(), QStringLiteral("VBScript"));
    QVERIFY_THROWS_EXCEPTION(std::invalid_argument, control.setLanguage(QStringLiteral("JScript")));
}

void ScriptControlTest::operationsAreInvokableByName()
{
    ScriptControl control;
    // invokeMethod returns true only if a method of that name and signature is registered with the
    // meta-object system.
    QVERIFY(QMetaObject::invokeMethod(&control, "ExecuteStatement", Q_ARG(QString, QStringLiteral("y = 2.5"))));
    QVariant result;
    QVERIFY(QMetaObject::invokeMethod(&control, "Eval", Q_RETURN_ARG(QVariant, result),
                                      Q_ARG(QString, QStringLiteral("y * 2"))));
    QCOMPARE(result, QVariant(5.0));
    QVERIFY(QMetaObject::invokeMethod(&control, "Reset"));
    int number = -1;
    QVERIFY(QMetaObject::invokeMethod(&control, "errorNumber", Q_RETURN_ARG(int, number)));
    // No call here failed, so errorNumber is 0 after Reset.
    QCOMPARE(number, 0);
}

void ScriptControlTest::decimalSeparatorIsTheSystems()
{
    ScriptControl control;
    // The engine takes its decimal separator from the system locale rather than fixing it to a
    // dot.
    QCOMPARE(QString::fromStdString(control.engine().decimalSeparator()), QLocale::system().decimalPoint());
}

// QTEST_GUILESS_MAIN creates a QCoreApplication. The moc include is needed because the Q_OBJECT
// class is declared in this .cpp file.
QTEST_GUILESS_MAIN(ScriptControlTest)
#include "script_control_test.moc"
