// Every failure: its number, its description and the column where it was found.
#include "eval/engine.h"

#include <gtest/gtest.h>

#include <string>

namespace kurvo::eval {
namespace {

// A row of an expectation table: the text given to the engine, plus the number, column and exact
// what() message of the ScriptError it must raise.
struct ErrorCase {
    std::string text;
    int number;
    int column;
    std::string description;
};

// Uses a fresh Engine for each row, so variables from earlier rows cannot change the outcome. Runs
// the text as a statement when statement is true, otherwise as an expression. An exception that is
// not a ScriptError escapes to gtest, which reports the test as failed.
void expectError(bool statement, const ErrorCase &c)
{
    Engine engine;
    try {
        if (statement)
            engine.ExecuteStatement(c.text);
        else
            engine.Eval(c.text);
        // Reached only when the text ran without throwing, which counts as a failure.
        ADD_FAILURE() << c.text << ": no error";
    } catch (const ScriptError &error) {
        EXPECT_EQ(error.number, c.number) << c.text;
        EXPECT_EQ(error.column, c.column) << c.text;
        EXPECT_EQ(error.what(), c.description) << c.text;
    }
}

TEST(Errors, InExpressions)
{
    // Columns count characters, not bytes: in "\"é\" + #" the é is two bytes, yet the # is
    // reported at column 7. A runtime error points at its operator or function name: "1E308 * 10"
    // reports column 7, the '*'. Text that ends too early reports one past its end: "1 +" has
    // three characters and reports column 4. In "1\n2" the newline itself is column 2.
    const ErrorCase cases[] = {
        {"1 / 0", 11, 3, "Division by zero"},
        {"0 / 0", 6, 3, "Overflow"},
        {"1E308 * 10", 6, 7, "Overflow"},
        {"Sqr(-1)", 5, 1, "Invalid procedure call or argument: 'Sqr'"},
        {"1 + log(0)", 5, 5, "Invalid procedure call or argument: 'log'"},
        {"CInt(40000)", 6, 1, "Overflow: 'CInt'"},
        {"\"a\" * 2", 13, 5, "Type mismatch"},
        {"Sin(Null)", 94, 1, "Invalid use of Null: 'Sin'"},
        {"2 + y", 500, 5, "Variable is undefined: 'y'"},
        {"2 * [my y]", 500, 5, "Variable is undefined: 'my y'"},
        {"1 + Foo(2)", 13, 5, "Type mismatch: 'Foo'"},
        {"Sin(1, 2)", 450, 1, "Wrong number of arguments or invalid property assignment: 'Sin'"},
        {"1 +", 1002, 4, "Syntax error"},
        {"1 + )", 1002, 5, "Syntax error"},
        {"&19", 1002, 1, "Syntax error"},
        {"1 + &O8", 1002, 5, "Syntax error"},
        {"Dim", 1002, 1, "Syntax error"},
        {"(1 + 2", 1006, 7, "Expected ')'"},
        {"Sin(1", 1006, 6, "Expected ')'"},
        {"[abc + 1", 1007, 9, "Expected ']'"},
        {"1 2", 1025, 3, "Expected end of statement"},
        {"1\n2", 1025, 2, "Expected end of statement"},
        {"1)", 1025, 2, "Expected end of statement"},
        {std::string(256, 'a'), 1030, 1, "Identifier too long"},
        {"1E999", 1031, 1, "Invalid number"},
        {"2 + 1E", 1031, 5, "Invalid number"},
        {"&H100000000", 1031, 1, "Invalid number"},
        {"1 # 2", 1032, 3, "Invalid character"},
        {"\"\xC3\xA9\" + #", 1032, 7, "Invalid character"},
        {"x.y", 1032, 2, "Invalid character"},
        {"\"abc", 1033, 1, "Unterminated string constant"},
        {"\"ab\nc\"", 1033, 1, "Unterminated string constant"},
    };
    for (const ErrorCase &c : cases)
        expectError(false, c);
}

TEST(Errors, InStatements)
{
    // The same text can report a different column as a statement: "Dim" gives column 4 here but 1
    // in the expression table. "Dim x, X" shows that names are compared without case, and the
    // error points at the second name.
    const ErrorCase cases[] = {
        {"x = ", 1002, 5, "Syntax error"},
        {"x 1", 1002, 3, "Syntax error"},
        {"1 = 1", 1002, 1, "Syntax error"},
        {"Sin = 1", 1002, 1, "Syntax error"},
        {"If = 1", 1002, 1, "Syntax error"},
        {"Dim", 1002, 4, "Syntax error"},
        {"Dim x,", 1002, 7, "Syntax error"},
        {"Dim True", 1002, 5, "Syntax error"},
        {"Dim x y", 1025, 7, "Expected end of statement"},
        {"x = 1 2", 1025, 7, "Expected end of statement"},
        {"Dim x, X", 1041, 8, "Name redefined"},
        {"x = 1 / 0", 11, 7, "Division by zero"},
        {"x = y", 500, 5, "Variable is undefined: 'y'"},
    };
    for (const ErrorCase &c : cases)
        expectError(true, c);
}

// A Dim of a name that an assignment already created fails at that name (column 8 in "Dim y, x"),
// and the message includes the name.
TEST(Errors, DimOfAVariableThatExists)
{
    Engine engine;
    engine.ExecuteStatement("x = 1");
    try {
        engine.ExecuteStatement("Dim y, x");
        FAIL() << "no error";
    } catch (const ScriptError &error) {
        EXPECT_EQ(error.number, 1041);
        EXPECT_EQ(error.column, 8);
        EXPECT_STREQ(error.what(), "Name redefined: 'x'");
    }
    // y was listed before the clashing name, yet it is still undefined afterwards.
    EXPECT_THROW(engine.Eval("y"), ScriptError) << "a failing Dim declares nothing";
}

// A failure while the text compiles is marked so, whatever its number: none of the text ran.
TEST(Errors, FailuresOfCompilingAreMarked)
{
    struct Case {
        std::string text;
        bool statement;
        bool compiling;
    };
    // Rows marked compiling fail before any of the text runs: a syntax error, a bad number,
    // nesting too deep, or a clash inside one Dim. "Dim x" clashes with an x that already exists,
    // and that still counts as a failure while running.
    const Case cases[] = {
        {"1 +", false, true},
        {"1E999", false, true},
        {std::string(300, '(') + "1" + std::string(300, ')'), false, true}, // out of stack space
        {"Dim x, X", true, true},
        {"1 / 0", false, false},
        {"y", false, false},
        {"Dim x", true, false}, // x exists already
    };
    // One engine serves every row; the assignment before the loop creates the x that the last row
    // clashes with.
    Engine engine;
    engine.ExecuteStatement("x = 1");
    for (const Case &c : cases) {
        // Only the first 20 characters are used, so the 601-character row stays readable in the
        // trace.
        SCOPED_TRACE(c.text.substr(0, 20));
        try {
            if (c.statement)
                engine.ExecuteStatement(c.text);
            else
                engine.Eval(c.text);
            ADD_FAILURE() << "no error";
        } catch (const ScriptError &error) {
            EXPECT_EQ(error.compiling, c.compiling);
        }
        // The drawing's path compiles the text on its first call.
        if (!c.statement) {
            // Sits outside the try, so preparing must not throw for these texts. The error has to
            // come from the first Eval of the prepared text and still carry the same compiling
            // flag.
            PreparedExpression prepared = engine.prepareExpression(c.text);
            try {
                engine.Eval(prepared);
                ADD_FAILURE() << "no error";
            } catch (const ScriptError &error) {
                EXPECT_EQ(error.compiling, c.compiling);
            }
        }
    }
}

// Each row must report the first error met reading left to right. "a + 1 / 0" gives 500 for the
// undefined a, and swapping the operands gives 11. And still evaluates its right side after False.
// Foo's argument fails before the call's own 13. Sin's bad argument (500) is reported before its
// wrong argument count (450).
TEST(Errors, OperandsAreEvaluatedLeftToRightWithoutShortCut)
{
    Engine engine;
    // Returns 0 when the text raised no error.
    auto number = [&](const char *text) {
        try {
            engine.Eval(text);
        } catch (const ScriptError &error) {
            return error.number;
        }
        return 0;
    };
    EXPECT_EQ(number("a + 1 / 0"), 500);
    EXPECT_EQ(number("1 / 0 + a"), 11);
    EXPECT_EQ(number("False And 1 / 0"), 11);
    EXPECT_EQ(number("Foo(1 / 0)"), 11);
    EXPECT_EQ(number("Sin(a, 1 / 0)"), 500);
}

} // namespace
} // namespace kurvo::eval
