// Variables and statements, the drawing's pattern of calls, the Double shortcut,
// the decimal separator and the bounds.
#include "eval_test_support.h"

#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>
#include <string>

namespace kurvo::eval::test {
namespace {

// Returns the ScriptError number Eval throws, or 0 when Eval gives a value; other exceptions pass
// through.
int errorNumber(Engine &engine, std::string_view text)
{
    try {
        engine.Eval(text);
    } catch (const ScriptError &error) {
        return error.number;
    }
    return 0;
}

TEST(Engine, VariablesLiveFromDimOrAssignmentUntilReset)
{
    Engine engine;
    // A name never assigned or dimmed is error 500; after Dim it is Empty.
    EXPECT_EQ(evaluated(engine, "x"), "Error 500");
    engine.ExecuteStatement("Dim x, [other one]");
    EXPECT_EQ(evaluated(engine, "x"), "Empty");
    // Names match without regard to case, and a bracketed name may hold spaces.
    EXPECT_EQ(evaluated(engine, "IsEmpty([OTHER ONE])"), "Boolean True");
    engine.ExecuteStatement("X = 2");
    engine.ExecuteStatement("y=x*3");
    // 2 + 6 stays Integer.
    EXPECT_EQ(evaluated(engine, "x + Y"), "Integer 8");
    // In a statement the first = assigns and the second compares, so x becomes True.
    engine.ExecuteStatement("x = x = 2");
    EXPECT_EQ(evaluated(engine, "x"), "Boolean True");
    // An empty statement is accepted without throwing.
    engine.ExecuteStatement("");
    engine.Reset();
    EXPECT_EQ(evaluated(engine, "y"), "Error 500");
    engine.ExecuteStatement("Dim x");
    EXPECT_EQ(evaluated(engine, "x"), "Empty");
}

TEST(Engine, EvalComparesAndNeverAssigns)
{
    Engine engine;
    engine.ExecuteStatement("x = 1");
    // Eval reads "x = 2" as a comparison, giving False and leaving x at 1.
    EXPECT_EQ(evaluated(engine, "x = 2"), "Boolean False");
    EXPECT_EQ(evaluated(engine, "x"), "Integer 1");
}

// A program compiled while a name was a variable stays valid after Reset: the name
// is undefined again until it is assigned.
TEST(Engine, CompiledProgramsSurviveReset)
{
    Engine engine;
    engine.ExecuteStatement("x = 1.5");
    // The same text x * 2 is reused: after Reset it fails with 500, and after reassignment it
    // follows the new subtype, Integer then Double.
    EXPECT_EQ(evaluated(engine, "x * 2"), "Double 3");
    engine.Reset();
    EXPECT_EQ(evaluated(engine, "x * 2"), "Error 500");
    engine.ExecuteStatement("x = 4");
    EXPECT_EQ(evaluated(engine, "x * 2"), "Integer 8");
    engine.ExecuteStatement("x = 2.25");
    EXPECT_EQ(evaluated(engine, "x * 2"), "Double 4.5");
}

// The drawing: "Dim x", "x = 10", then samples and steps of plain IEEE subtraction.
TEST(Engine, TheDrawingsXDriftsLikeADouble)
{
    Engine engine;
    engine.ExecuteStatement("Dim x");
    engine.ExecuteStatement("x = 10");
    // x starts as an Integer and becomes Double after the first step.
    EXPECT_EQ(evaluated(engine, "x * x"), "Integer 100");
    double expected = 10;
    for (int i = 0; i < 1000; ++i) {
        // 1000 steps of 0.01 from 10 miss 0; what remains lies between 1e-13 and 2e-13 and matches
        // a plain double loop bit for bit.
        engine.ExecuteStatement("x = x - 0.01");
        expected -= 0.01;
    }
    const Value x = engine.Eval("x");
    ASSERT_EQ(x.type(), ValueType::Double);
    EXPECT_EQ(x.asDouble(), expected);
    EXPECT_GT(x.asDouble(), 1e-13);
    EXPECT_LT(x.asDouble(), 2e-13);
    // So 1 / x is huge, not a division by zero.
    EXPECT_GT(engine.Eval("1 / x").asDouble(), 1e12);

    engine.ExecuteStatement("x = x - 0.01");
    EXPECT_NEAR(engine.Eval("x").asDouble(), -0.01, 1e-12);
    // One more step makes x negative, and Sqr of a negative is error 5.
    EXPECT_EQ(errorNumber(engine, "Sqr(x)"), 5);
}

// With Double variables the engine takes a shortcut; it must fail, and give the
// subtypes, exactly as the full evaluation does. A text's first call compiles it and
// runs the full evaluator; the second takes the Double tier where it applies.
TEST(Engine, DoubleVariablesGiveTheSameResultsAndErrors)
{
    Engine engine;
    // z is 0 held as a Double, not an Integer.
    engine.ExecuteStatement("z = 0.5 - 0.5");
    engine.ExecuteStatement("x = 0.75");
    const Case cases[] = {
        {"1 / z", "Error 11"},
        {"z / z", "Error 6"},
        {"z ^ -1", "Error 5"},
        {"(z - 1) ^ 0.5", "Error 5"},
        {"Log(z)", "Error 5"},
        {"Sqr(z - 1)", "Error 5"},
        {"Exp(z + 710)", "Error 6"},
        {"Atn((z + 1E308) * 10)", "Error 6"},
        {"1 / (x * 1E-320 * 1E-10)", "Error 11"},
        {"x * x", "Double 0.5625"},
        {"x ^ 2", "Double 0.5625"},
        {"2 * x + 1", "Double 2.5"},
        {"1 - x", "Double 0.25"},
        {"3 / x", "Double 4"},
        {"-x ^ 2", "Double 0.5625"},
        {"Abs(-x) + Int(x) + Fix(-x)", "Double 0.75"},
        {"x \\ 1", "Long 1"},
        {"x > 0", "Boolean True"},
        {"x & \"\"", "String 0.75"},
        {"Sin(x) - Sin(0.75)", "Double 0"},
    };
    // The inner loop only names the call in the failure message; each text runs twice on the same
    // engine.
    for (const Case &c : cases)
        for (const char *call : {"first call", "second call"})
            EXPECT_EQ(evaluated(engine, c.text), c.expected) << c.text << ", " << call;
}

TEST(Engine, StepsWorkOnEverySubtypeOfX)
{
    Engine engine;
    const Case cases[] = {
        {"x = 10", "Double 9.999"},     {"x = \"5\"", "Double 4.999"}, {"x = True", "Double -1.001"},
        {"x = Empty", "Double -0.001"}, {"x = 2.5", "Double 2.499"},
    };
    for (const Case &c : cases) {
        // Each value is set, then stepped by 0.001: "5" is read as 5, True as -1 and Empty as 0,
        // and every result is Double.
        engine.ExecuteStatement(c.text);
        engine.ExecuteStatement("x = x - 0.001");
        EXPECT_EQ(evaluated(engine, "x"), c.expected) << c.text;
    }
    engine.ExecuteStatement("x = Null");
    engine.ExecuteStatement("x = x - 0.001");
    // Null less a number stays Null.
    EXPECT_EQ(evaluated(engine, "x"), "Null");
    engine.ExecuteStatement("x = \"abc\"");
    // A string that is no number fails the step with a ScriptError and leaves x unchanged.
    EXPECT_THROW(engine.ExecuteStatement("x = x - 0.001"), ScriptError);
    EXPECT_EQ(evaluated(engine, "x"), "String abc");
}

// Numbers become text, and text is read as a number, with the user's separator;
// literals in the text of an expression keep the point.
TEST(Engine, DecimalSeparatorIsTheUsers)
{
    Engine engine;
    // With the default separator the point is written.
    EXPECT_EQ(evaluated(engine, "1.5 & \"\""), "String 1.5");
    // An empty separator is refused with invalid_argument.
    EXPECT_THROW(engine.setDecimalSeparator(""), std::invalid_argument);
    engine.setDecimalSeparator(",");
    // With a comma: numbers written as text use it, text with a comma reads as a number, text with
    // a point is error 13, and the literal 1.5 keeps its point; Len(1.5) is 3 because "1,5" has
    // three characters.
    const Case cases[] = {
        {"1.5 & \"\"", "String 1,5"},           {"CStr(2 / 3)", "String 0,666666666666667"},
        {"CStr(1.5E-20)", "String 1,5E-20"},    {"\"1,5\" + 1", "Double 2.5"},
        {"CDbl(\"2,5\")", "Double 2.5"},        {"\"1.5\" + 1", "Error 13"},
        {"IsNumeric(\"1,5\")", "Boolean True"}, {"Len(1.5)", "Long 3"},
        {"1.5 = \"1,5\"", "Boolean True"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(evaluated(engine, c.text), c.expected) << c.text;
}

// Names that were only ever read make slots too; past a few thousand of them the
// engine drops its programs and keeps only the variables.
TEST(Engine, ManyUnknownNamesLeaveVariablesAndProgramsIntact)
{
    Engine engine;
    engine.ExecuteStatement("x = 2");
    engine.ExecuteStatement("Dim d");
    EXPECT_EQ(evaluated(engine, "x * 3"), "Integer 6");
    // 10,000 distinct names, each read once and each error 500.
    for (int i = 0; i < 10000; ++i)
        ASSERT_EQ(evaluated(engine, "unknown" + std::to_string(i)), "Error 500");
    // Afterwards x and d still hold 2 and Empty.
    EXPECT_EQ(evaluated(engine, "x * 3"), "Integer 6");
    EXPECT_EQ(evaluated(engine, "IsEmpty(d)"), "Boolean True");
    engine.ExecuteStatement("unknown1 = x + 1");
    // An unknown name that has been assigned becomes a variable; unknown2, never assigned, still
    // makes the sum fail with 500.
    EXPECT_EQ(evaluated(engine, "unknown1 + unknown2"), "Error 500");
    EXPECT_EQ(evaluated(engine, "unknown1"), "Integer 3");
}

TEST(Engine, NestingDeeperThanTheBoundIsOutOfStackSpace)
{
    Engine engine;
    auto repeated = [](const std::string &part, int times) {
        std::string text;
        for (int i = 0; i < times; ++i)
            text += part;
        return text;
    };
    // 100 levels of brackets work; 300 levels of brackets, minus signs, Not, function calls or
    // right-nested sums each give 28, and so does a megabyte of unclosed brackets, rather than a
    // syntax error.
    EXPECT_EQ(evaluated(engine, repeated("(", 100) + "1" + repeated(")", 100)), "Integer 1");
    EXPECT_EQ(evaluated(engine, repeated("(", 300) + "1" + repeated(")", 300)), "Error 28");
    EXPECT_EQ(evaluated(engine, repeated("-", 300) + "1"), "Error 28");
    EXPECT_EQ(evaluated(engine, repeated("Not ", 300) + "1"), "Error 28");
    EXPECT_EQ(evaluated(engine, repeated("Abs(", 300) + "1" + repeated(")", 300)), "Error 28");
    EXPECT_EQ(evaluated(engine, repeated("1 + (", 300) + "1" + repeated(")", 300)), "Error 28");
    EXPECT_EQ(evaluated(engine, repeated("(", 1 << 20)), "Error 28");
}

TEST(Engine, MegabyteTextsAreHandled)
{
    Engine engine;
    engine.ExecuteStatement("x = 0.5");
    const std::size_t size = 1 << 20;
    auto chain = [&](const std::string &term, const std::string &op) {
        std::string text = term;
        while (text.size() < size)
            text += op + term;
        return text;
    };
    // The text grows by two characters per term, so reaching 1,048,576 takes 524,289 ones (2 x
    // 524,289 - 1 = 1,048,577); the sum is a Long, and the same count of 0.5 gives 262144.5.
    EXPECT_EQ(evaluated(engine, chain("1", "+")), "Long 524289");
    EXPECT_EQ(evaluated(engine, chain("x", "+")), "Double 262144.5");
    EXPECT_EQ(evaluated(engine, chain("\"ab\"", "&")).substr(0, 11), "String abab");
    // A call of the undefined Foo with half a million arguments is error 13.
    EXPECT_EQ(evaluated(engine, "Foo(" + chain("x", ",") + ")"), "Error 13");
    EXPECT_EQ(evaluated(engine, "\"" + std::string(size, 'a') + "\" = \"a\""), "Boolean False");
    // A one followed by a million zeros is 1031, a million-digit fraction reads as 0, a
    // million-letter name is 1030, leading blanks are skipped, and a run of # is 1032.
    EXPECT_EQ(evaluated(engine, "1" + std::string(size, '0')), "Error 1031");
    EXPECT_EQ(evaluated(engine, "0." + std::string(size, '0') + "1"), "Double 0");
    EXPECT_EQ(evaluated(engine, std::string(size, 'a')), "Error 1030");
    EXPECT_EQ(evaluated(engine, std::string(size, ' ') + "1"), "Integer 1");
    EXPECT_EQ(evaluated(engine, std::string(size, '#')), "Error 1032");
}

TEST(Engine, AnyBytesGiveAValueOrAScriptError)
{
    Engine engine;
    engine.ExecuteStatement("x = 1.5");
    std::string text;
    // For every byte value between x and 2, the text either evaluates and also runs as an
    // assignment to y, or throws a ScriptError with a column above 0; any other exception fails
    // the test.
    for (int c = 0; c < 256; ++c) {
        text = std::string("x ") + static_cast<char>(c) + " 2";
        try {
            engine.Eval(text);
            engine.ExecuteStatement("y = " + text);
        } catch (const ScriptError &error) {
            EXPECT_GT(error.column, 0) << c;
        }
    }
}

} // namespace
} // namespace kurvo::eval::test
