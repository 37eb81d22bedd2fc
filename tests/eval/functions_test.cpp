// The built-in functions: result subtypes, domains, rounding and argument counts.
#include "eval_test_support.h"

#include <gtest/gtest.h>

namespace kurvo::eval::test {
namespace {

// Abs, Int and Fix keep the argument's subtype where the result fits and widen it where it does
// not. Abs of Integer -32768 gives Long 32768, and Abs of the lowest Long gives a Double. Booleans
// become Integers (True is -1), Empty becomes Integer 0, numeric strings become Doubles, and Null
// passes through. Int rounds down (-2.5 to -3), while Fix cuts toward zero (-2.5 to -2).
TEST(Functions, AbsIntFixKeepTheSubtype)
{
    expectAll({
        {"Abs(-2)", "Integer 2"},
        {"Abs(CInt(-32768))", "Long 32768"},
        {"Abs(-2147483647 - 1)", "Double 2147483648"},
        {"Abs(True)", "Integer 1"},
        {"Abs(Empty)", "Integer 0"},
        {"Abs(\"-1.5\")", "Double 1.5"},
        {"Abs(CSng(-1.5))", "Single 1.5"},
        {"Abs(CByte(3))", "Byte 3"},
        {"Abs(Null)", "Null"},
        {"Int(-2.5)", "Double -3"},
        {"Fix(-2.5)", "Double -2"},
        {"Int(2)", "Integer 2"},
        {"Int(CSng(1.5))", "Single 1"},
        {"Int(True)", "Integer -1"},
        {"Int(\"2.7\")", "Double 2"},
        {"Fix(Null)", "Null"},
    });
}

// The math functions return Doubles and take True as -1 and Empty as 0. Overflow raises 6
// (Exp(710); Exp(709) still fits), underflow gives 0 without an error, and an argument outside the
// domain raises 5. A non-numeric string raises 13, and Null raises 94 instead of passing through
// as it does for Abs. Sgn returns an Integer.
TEST(Functions, MathDomains)
{
    expectAll({
        {"Sin(0)", "Double 0"},
        {"Cos(0)", "Double 1"},
        {"Tan(0)", "Double 0"},
        {"Atn(1) * 4", "Double 3.14159265358979"},
        {"Sin(True)", "Double -0.841470984807897"},
        {"Cos(Empty)", "Double 1"},
        {"Exp(0)", "Double 1"},
        {"Exp(709)", "Double 8.21840746155497E+307"},
        {"Exp(710)", "Error 6"},
        {"Exp(-1000)", "Double 0"},
        {"Log(Exp(1))", "Double 1"},
        {"Log(0)", "Error 5"},
        {"Log(-1)", "Error 5"},
        {"Sqr(4)", "Double 2"},
        {"Sqr(0)", "Double 0"},
        {"Sqr(-1)", "Error 5"},
        {"Sqr(\"16\")", "Double 4"},
        {"Sqr(\"x\")", "Error 13"},
        {"Sin(Null)", "Error 94"},
        {"Sgn(-3)", "Integer -1"},
        {"Sgn(0)", "Integer 0"},
        {"Sgn(0.5)", "Integer 1"},
        {"Sgn(Empty)", "Integer 0"},
        {"Sgn(Null)", "Error 94"},
    });
}

// Halves go to the even neighbour: 2.5 gives 2, 3.5 gives 4, and 1.25 at one place gives 1.2. A
// place count far beyond the digits leaves the value unchanged, while a negative one raises 5.
// Integer, Long and Boolean arguments keep their subtype; Byte, Single and strings give a Double.
TEST(Functions, RoundHalvesToEven)
{
    expectAll({
        {"Round(2.5)", "Double 2"},
        {"Round(3.5)", "Double 4"},
        {"Round(-2.5)", "Double -2"},
        {"Round(0.5)", "Double 0"},
        {"Round(1.25, 1)", "Double 1.2"},
        {"Round(1.75, 1)", "Double 1.8"},
        {"Round(1234.5678, 2)", "Double 1234.57"},
        {"Round(1.5, 0)", "Double 2"},
        {"Round(1.2345, 400)", "Double 1.2345"},
        {"Round(5)", "Integer 5"},
        {"Round(70000, 2)", "Long 70000"},
        {"Round(True)", "Boolean True"},
        {"Round(CByte(5))", "Double 5"},
        {"Round(CSng(1.5))", "Double 2"},
        {"Round(\"2.5\")", "Double 2"},
        {"Round(1.5, -1)", "Error 5"},
        {"Round(Null)", "Error 94"},
    });
}

// The value is rounded half to even before its range is checked. So CInt(32767.5) rounds to 32768
// and raises 6, while -32768.5 rounds to -32768 and fits. Likewise CByte(-0.5) rounds to 0 and is
// accepted. A non-numeric string raises 13, Null raises 94, and CStr(Empty) is the empty string.
TEST(Functions, ConversionsRoundHalvesToEvenAndCheckTheirRange)
{
    expectAll({
        {"CBool(2)", "Boolean True"},
        {"CBool(0)", "Boolean False"},
        {"CBool(\"0.5\")", "Boolean True"},
        {"CBool(Empty)", "Boolean False"},
        {"CByte(255.5)", "Error 6"},
        {"CByte(254.5)", "Byte 254"},
        {"CByte(-0.5)", "Byte 0"},
        {"CByte(-1)", "Error 6"},
        {"CInt(2.5)", "Integer 2"},
        {"CInt(3.5)", "Integer 4"},
        {"CInt(32767.5)", "Error 6"},
        {"CInt(32767.49)", "Integer 32767"},
        {"CInt(-32768.5)", "Integer -32768"},
        {"CInt(-32768.51)", "Error 6"},
        {"CInt(True)", "Integer -1"},
        {"CInt(\"abc\")", "Error 13"},
        {"CInt(Null)", "Error 94"},
        {"CLng(2147483647.5)", "Error 6"},
        {"CLng(-2.5)", "Long -2"},
        {"CSng(1.5)", "Single 1.5"},
        {"CSng(1E39)", "Error 6"},
        {"CDbl(\"1.5\")", "Double 1.5"},
        {"CDbl(CSng(0.5))", "Double 0.5"},
        {"CStr(1.5)", "String 1.5"},
        {"CStr(True)", "String True"},
        {"CStr(Empty)", "String "},
        {"CStr(Null)", "Error 94"},
    });
}

// Hex and Oct write the two's-complement bits at the width of the subtype: Integer -1 gives FFFF,
// while -1.0 gives FFFFFFFF. Fractions round first (2.5 gives 2), a value past 2147483647 raises
// 6, Empty gives 0 and Null passes through.
TEST(Functions, HexAndOctWriteBitPatterns)
{
    expectAll({
        {"Hex(255)", "String FF"},
        {"Hex(-1)", "String FFFF"},
        {"Hex(-1.0)", "String FFFFFFFF"},
        {"Hex(65536)", "String 10000"},
        {"Hex(CByte(255))", "String FF"},
        {"Hex(Empty)", "String 0"},
        {"Hex(2.5)", "String 2"},
        {"Hex(2147483648)", "Error 6"},
        {"Hex(Null)", "Null"},
        {"Oct(8)", "String 10"},
        {"Oct(-1)", "String 177777"},
        {"Oct(Null)", "Null"},
    });
}

// Len measures the text form of a non-string ("12.5" and "True" both have four characters) and
// counts the two-byte é as one character.
TEST(Functions, InspectionFunctions)
{
    expectAll({
        {"IsNumeric(\"1e3\")", "Boolean True"},
        {"IsNumeric(\" 12 \")", "Boolean True"},
        {"IsNumeric(\"&H1F\")", "Boolean True"},
        {"IsNumeric(\"abc\")", "Boolean False"},
        {"IsNumeric(\"\")", "Boolean False"},
        {"IsNumeric(Empty)", "Boolean True"},
        {"IsNumeric(True)", "Boolean True"},
        {"IsNumeric(Null)", "Boolean False"},
        {"IsEmpty(Empty)", "Boolean True"},
        {"IsEmpty(0)", "Boolean False"},
        {"IsNull(Null)", "Boolean True"},
        {"IsNull(Empty)", "Boolean False"},
        {"Len(\"abc\")", "Long 3"},
        {"Len(12.5)", "Long 4"},
        {"Len(True)", "Long 4"},
        {"Len(Empty)", "Long 0"},
        {"Len(\"\xC3\xA9t\xC3\xA9\")", "Long 3"},
        {"Len(Null)", "Null"},
        {"VarType(Empty)", "Integer 0"},
        {"VarType(Null)", "Integer 1"},
        {"VarType(1)", "Integer 2"},
        {"VarType(40000)", "Integer 3"},
        {"VarType(CSng(1))", "Integer 4"},
        {"VarType(1.5)", "Integer 5"},
        {"VarType(\"a\")", "Integer 8"},
        {"VarType(True)", "Integer 11"},
        {"VarType(CByte(1))", "Integer 17"},
        {"TypeName(Empty) & TypeName(Null) & TypeName(CByte(1)) & TypeName(\"\")", "String EmptyNullByteString"},
    });
}

// A bare Sin counts as a call with no arguments. An error inside an argument is raised before the
// count is checked, so Sin(1 / 0, 2) gives 11, not 450.
TEST(Functions, WrongNumberOfArguments)
{
    expectAll({
        {"Sin()", "Error 450"},
        {"Sin", "Error 450"},
        {"Sin(1, 2)", "Error 450"},
        {"Round(1, 2, 3)", "Error 450"},
        {"Rnd(1, 2)", "Error 450"},
        {"Sin(1 / 0, 2)", "Error 11"},
    });
}

// One engine for the whole sequence, since Rnd keeps state between calls. Rnd and Rnd() advance
// it, Rnd(0) repeats the last value, and Rnd(1) advances again.
TEST(Functions, RndFollowsTheVBScriptGenerator)
{
    Engine engine;
    EXPECT_EQ(evaluated(engine, "Rnd"), "Single 0.7055475");
    EXPECT_EQ(evaluated(engine, "Rnd()"), "Single 0.533424");
    EXPECT_EQ(evaluated(engine, "Rnd(0)"), "Single 0.533424");
    EXPECT_EQ(evaluated(engine, "Rnd(1)"), "Single 0.5795186");
    // The seeded value itself is not pinned; the test only checks that reseeding with the same
    // negative argument repeats it.
    const std::string seeded = evaluated(engine, "Rnd(-1)");
    EXPECT_EQ(evaluated(engine, "Rnd(-1)"), seeded);
    EXPECT_EQ(evaluated(engine, "Rnd(Null)"), "Error 94");
}

// Only CBool reads True and False as words, in any case and optionally between # signs. CInt and
// CByte reject those strings with error 13.
TEST(Functions, CBoolReadsTheNamesOfTheBooleans)
{
    expectAll({
        {"CBool(\"true\")", "Boolean True"},
        {"CBool(\"False\")", "Boolean False"},
        {"CBool(\"TRUE\")", "Boolean True"},
        {"CBool(\"#TRUE#\")", "Boolean True"},
        {"CBool(\"#false#\")", "Boolean False"},
        {"CBool(\"-1\")", "Boolean True"},
        {"CBool(\"Truth\")", "Error 13"},
        {"CBool(\"\")", "Error 13"},
        {"CInt(\"True\")", "Error 13"},
        {"CByte(\"#TRUE#\")", "Error 13"},
    });
}

// True has all its bits set: CByte keeps the low eight bits (255), and Hex and Oct show 32 bits,
// whereas Integer -1 shows only 16.
TEST(Functions, BooleansTakeTheirBitsIntoCByteHexAndOct)
{
    expectAll({
        {"CByte(True)", "Byte 255"},
        {"CByte(False)", "Byte 0"},
        {"Hex(True)", "String FFFFFFFF"},
        {"Hex(False)", "String 0"},
        {"Oct(True)", "String 37777777777"},
        {"Hex(CInt(-1))", "String FFFF"},
    });
}

} // namespace
} // namespace kurvo::eval::test
