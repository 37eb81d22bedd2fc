// The operators, subtypes and literals of the language, case by case.
#include "eval_test_support.h"

#include <gtest/gtest.h>

#include <string>

namespace kurvo::eval::test {
namespace {

// Each entry pairs an expression text with the subtype and value it should give, written as
// "Subtype value". Unary minus binds tighter than ^, so -2^2 is (-2)^2 = 4. ^ groups from the
// left, so 2^3^2 is (2^3)^2 = 64 and not 2^9.
TEST(Language, PrecedenceAndGrouping)
{
    expectAll({
        {"-2^2", "Double 4"},
        {"2^3^2", "Double 64"},
        {"2^-2", "Double 0.25"},
        {"2*3^2", "Double 18"},
        {"1 + 2 * 3", "Integer 7"},
        {"(1 + 2) * 3", "Integer 9"},
        {"7 \\ 2 * 3", "Integer 1"},
        {"7 Mod 4 \\ 2", "Integer 1"},
        {"1 + 7 Mod 4", "Integer 4"},
        {"1 & 2 + 3", "String 15"},
        {"1 + 1 = 2", "Boolean True"},
        {"1 < 2 = True", "Boolean True"},
        {"Not 1 = 2", "Boolean True"},
        {"Not 0 And 0", "Integer 0"},
        {"True Or False And False", "Boolean True"},
        {"True Xor True Or True", "Boolean False"},
        {"False Imp True Eqv False", "Boolean True"},
        {"10 - 4 - 3", "Integer 3"},
        {"64 / 4 / 2", "Double 8"},
        {"--2", "Integer 2"},
        {"+-+2", "Integer -2"},
        {"- - -x1", "Error 500"},
        {"2 ^ - 1", "Double 0.5"},
    });
}

// Blanks, tabs, CR LF and trailing empty lines around an expression are ignored. A text that is
// empty or all blanks gives Empty rather than an error. Keywords and function names match in any
// case.
TEST(Language, BlanksLineBreaksAndCase)
{
    expectAll({
        {"  1  +  2  ", "Integer 3"},
        {"1\t+\t2", "Integer 3"},
        {"1 + 2\r\n", "Integer 3"},
        {"1 + 2\n\n  \n", "Integer 3"},
        {"\n1", "Integer 1"},
        {"", "Empty"},
        {" \t ", "Empty"},
        {"SIN (0) + sin(0) + Sin(0)", "Double 0"},
        {"TRUE AND true", "Boolean True"},
        {"5 MOD 3", "Integer 2"},
    });
}

// A whole decimal literal takes Integer up to 32767, Long up to 2147483647 and Double beyond that;
// a dot or an exponent always gives Double. -32768 is a Long because the literal 32768 is typed
// before the minus applies to it. 1e-400 underflows to 0 instead of failing. A doubled quote
// inside a string stands for one quote.
TEST(Language, NumberLiterals)
{
    expectAll({
        {"32767", "Integer 32767"},
        {"32768", "Long 32768"},
        {"2147483647", "Long 2147483647"},
        {"2147483648", "Double 2147483648"},
        {"00012", "Integer 12"},
        {"1.0", "Double 1"},
        {"1E5", "Double 100000"},
        {"1.5e-3", "Double 0.0015"},
        {".5", "Double 0.5"},
        {"10.", "Double 10"},
        {"1e-400", "Double 0"},
        {"-32768", "Long -32768"},
        {"\"say \"\"hi\"\"\"", "String say \"hi\""},
        {"\"\"", "String "},
    });
}

// A result widens only when it must. 32767 + 1 leaves Integer and gives Long 32768. CByte(200) +
// CByte(100) = 300 leaves Byte, while CByte(2) * CByte(3) stays Byte. A Byte result below 0
// becomes Integer. 100000 is a Long literal, so Single plus Long gives Double. CSng(3E38) * 10
// passes the Single range and becomes Double. Only a Double overflow fails, with Error 6. Negating
// the lowest Integer or Long widens the result too.
TEST(Language, ArithmeticWidensTheSubtype)
{
    expectAll({
        {"32767 + 1", "Long 32768"},
        {"-32767 - 2", "Long -32769"},
        {"10 * 4000", "Long 40000"},
        {"2147483647 + 1", "Double 2147483648"},
        {"65536 * 65536", "Double 4294967296"},
        {"CByte(200) + CByte(100)", "Integer 300"},
        {"CByte(2) * CByte(3)", "Byte 6"},
        {"CByte(1) - CByte(2)", "Integer -1"},
        {"True + True", "Integer -2"},
        {"CSng(1.5) + 1", "Single 2.5"},
        {"CSng(1.5) + 100000", "Double 100001.5"},
        {"TypeName(CSng(3E38) * 10)", "String Double"},
        {"1.5 + 1", "Double 2.5"},
        {"1E308 * 10", "Error 6"},
        {"-1E308 - 1E308", "Error 6"},
        {"7 / 2", "Double 3.5"},
        {"-CByte(5)", "Integer -5"},
        {"-True", "Integer 1"},
        {"-CInt(-32768)", "Long 32768"},
        {"-(-2147483647 - 1)", "Double 2147483648"},
        {"-CSng(2)", "Single -2"},
    });
}

// + with text on one side and a number on the other reads the text as a Double; two texts
// concatenate. *, - and unary minus always read text as numbers. Blanks, exponents and &H prefixes
// in the text are accepted. "1,5" does not read as a number, and neither does "". Computed text
// behaves as literal text: ("1" & "2") + 1 is "12" read as 12, plus 1, giving 13.
TEST(Language, TextInArithmetic)
{
    expectAll({
        {"\"2\" + 3", "Double 5"},
        {"\"2\" + \"3\"", "String 23"},
        {"\"2\" * \"3\"", "Double 6"},
        {"\" 1.5e1 \" - 1", "Double 14"},
        {"\"-.5\" * 2", "Double -1"},
        {"\"&H10\" + 0", "Double 16"},
        {"\"abc\" + Empty", "String abc"},
        {"-\"2\"", "Double -2"},
        {"\"a\" + 1", "Error 13"},
        {"\"1,5\" + 1", "Error 13"},
        {"\"1e400\" + 1", "Error 6"},
        {"\"\" + 1", "Error 13"},
        // Computed text, which the engine may extend in place.
        {"(\"a\" & \"b\") + \"c\"", "String abc"},
        {"(\"a\" & \"b\") + Empty", "String ab"},
        {"(\"a\" & \"b\") + Null", "Null"},
        {"(\"1\" & \"2\") + 1", "Double 13"},
        {"(\"1\" & \"2\") - \"2\"", "Double 10"},
        {"(\"a\" & \"b\") - \"c\"", "Error 13"},
        {"(\"a\" & \"b\") & 1 & Null & 2.5", "String ab12.5"},
    });
}

// Empty counts as 0 and takes the other operand's subtype, so Empty + CByte(1) stays Byte; Empty +
// Empty is Integer 0. Empty equals both 0 and "". Null passes through every arithmetic operator,
// even where a 0 divisor would otherwise fail. & treats Null as "" unless both sides are Null. Any
// comparison with Null gives Null.
TEST(Language, EmptyAndNull)
{
    expectAll({
        {"Empty + Empty", "Integer 0"},
        {"Empty + CByte(1)", "Byte 1"},
        {"Empty * 1.5", "Double 0"},
        {"-Empty", "Integer 0"},
        {"Empty & 1", "String 1"},
        {"Empty = 0", "Boolean True"},
        {"Empty = \"\"", "Boolean True"},
        {"Empty < \"a\"", "Boolean True"},
        {"Null + 1", "Null"},
        {"1 - Null", "Null"},
        {"Null * 0", "Null"},
        {"Null / 0", "Null"},
        {"Null \\ 0", "Null"},
        {"Null Mod 0", "Null"},
        {"Null ^ 0", "Null"},
        {"-Null", "Null"},
        {"\"a\" + Null", "Null"},
        {"Null & 1", "String 1"},
        {"1 & Null", "String 1"},
        {"Null & Null", "Null"},
        {"Null = Null", "Null"},
        {"Null < 1", "Null"},
        {"\"a\" <> Null", "Null"},
    });
}

TEST(Language, LogicOnBooleansNumbersAndNull)
{
    expectAll({
        {"True And False", "Boolean False"},
        {"True Or False", "Boolean True"},
        {"True Xor True", "Boolean False"},
        {"True Eqv False", "Boolean False"},
        {"False Imp False", "Boolean True"},
        {"Not True", "Boolean False"},
        {"12 And 10", "Integer 8"},
        {"12 Or 3", "Integer 15"},
        {"12 Xor 10", "Integer 6"},
        {"1 Eqv 1", "Integer -1"},
        {"0 Imp 0", "Integer -1"},
        {"True And 12", "Integer 12"},
        {"CByte(12) And CByte(10)", "Byte 8"},
        {"CByte(1) Or True", "Integer -1"},
        {"&HFFFF& And 255", "Long 255"},
        {"Not 0", "Integer -1"},
        {"Not CByte(0)", "Byte 255"},
        {"Not 1.5", "Long -3"},
        {"Not 2.5", "Long -3"},
        {"3000000000 And 1", "Error 6"},
        {"Not \"x\"", "Error 13"},
        {"Not Null", "Null"},
        {"Null And False", "Boolean False"},
        {"Null And True", "Null"},
        {"Null Or True", "Boolean True"},
        {"Null Or False", "Null"},
        {"Null Xor True", "Null"},
        {"Null Eqv True", "Null"},
        {"True Imp Null", "Null"},
        {"False Imp Null", "Boolean True"},
        {"Null Imp True", "Boolean True"},
        {"Null Imp False", "Null"},
        {"Null And 0", "Integer 0"},
        {"Null Or -1", "Integer -1"},
        {"Null And 6", "Null"},
    });
}

// Numbers become text with at most 15 significant digits. That is why 2 / 3 shows
// 0.666666666666667 and 9.2 * 100 shows 920. From 1E15 up the exponent form is used, as in 1E+15.
// A small number stays plain only while its digits end within 15 decimal places: 1E-15 fits,
// 1.5E-15 needs 16 places and turns to exponent form. The exponent has a sign and at least two
// digits. A Single shows 7 significant digits.
TEST(Language, TextAndNumbersAsText)
{
    expectAll({
        {"\"a\" & \"b\"", "String ab"},
        {"1 & 2", "String 12"},
        {"True & False", "String TrueFalse"},
        {"9.2 * 100 & \"\"", "String 920"},
        {"2 / 3 & \"\"", "String 0.666666666666667"},
        {"1E15 & \"\"", "String 1E+15"},
        {"999999999999999 & \"\"", "String 999999999999999"},
        {"123456789012345678 & \"\"", "String 1.23456789012346E+17"},
        {"0.00123091190267348 & \"\"", "String 1.23091190267348E-03"},
        {"0.001 & \"\"", "String 0.001"},
        {"1E-15 & \"\"", "String 0.000000000000001"},
        {"1.5E-15 & \"\"", "String 1.5E-15"},
        {"1E100 & \"\"", "String 1E+100"},
        {"-0.5 & \"\"", "String -0.5"},
        {"-0.0 & \"\"", "String 0"},
        {"CSng(1 / 3) & \"\"", "String 0.3333333"},
        {"CSng(12345678) & \"\"", "String 1.234568E+07"},
        {"CSng(0.1) & \"\"", "String 0.1"},
    });
}

// =< and => are read as <= and >=, and >< is read as <>. Text compares by character codes and is
// case sensitive, so "B" < "a". CInt(9) < "10" is False because "9" sorts after "10" once both
// sides are text.
TEST(Language, Comparisons)
{
    expectAll({
        {"1 < 2", "Boolean True"},
        {"2 <= 2", "Boolean True"},
        {"2 =< 2", "Boolean True"},
        {"3 => 2", "Boolean True"},
        {"1 >< 2", "Boolean True"},
        {"1 <> 1", "Boolean False"},
        {"1.5 = CSng(1.5)", "Boolean True"},
        {"\"a\" < \"b\"", "Boolean True"},
        {"\"a\" = \"A\"", "Boolean False"},
        {"\"B\" < \"a\"", "Boolean True"},
        // A numeric literal reads the text as a number...
        {"\"10\" = 10", "Boolean True"},
        {"\"9\" < 10", "Boolean True"},
        {"-1 < \"0\"", "Boolean True"},
        {"\"abc\" = 10", "Error 13"},
        // ...else a string literal turns the number into text...
        {"CInt(9) < \"10\"", "Boolean False"},
        {"CInt(10) = \"10\"", "Boolean True"},
        {"(10) = \"10\"", "Boolean True"},
        // ...else the text is the greater.
        {"CInt(1) < CStr(0)", "Boolean True"},
        {"CStr(5) > CInt(7)", "Boolean True"},
    });
}

TEST(Language, WholeNumberDivisionAndModulo)
{
    expectAll({
        {"7 \\ 2", "Integer 3"},
        {"-7 \\ 2", "Integer -3"},
        {"7 Mod -2", "Integer 1"},
        {"-7 Mod 2", "Integer -1"},
        {"2.5 \\ 1", "Long 2"},
        {"3.5 \\ 1", "Long 4"},
        {"7.5 Mod 2", "Long 0"},
        {"True \\ 1", "Integer -1"},
        {"Empty \\ 1", "Integer 0"},
        {"70000 \\ 2", "Long 35000"},
        {"\"7\" \\ 2", "Long 3"},
        {"CInt(-32768) \\ -1", "Long 32768"},
        {"2147483648 \\ 1", "Error 6"},
        {"(-2147483647 - 1) \\ -1", "Error 6"},
        {"(-2147483647 - 1) Mod -1", "Long 0"},
        {"5 \\ 0.4", "Error 11"},
        {"5 Mod 0", "Error 11"},
    });
}

// 0 ^ 0 gives 1. A negative base with a fractional exponent fails with Error 5, and so does 0 ^
// -1, not Error 11. Dividing a nonzero number by 0 or by Empty gives Error 11, but 0 / 0 gives
// Error 6, the same as an overflowing quotient.
TEST(Language, PowerAndDivision)
{
    expectAll({
        {"0 ^ 0", "Double 1"},
        {"(-8) ^ 3", "Double -512"},
        {"(-8) ^ (1 / 3)", "Error 5"},
        {"0 ^ -1", "Error 5"},
        {"10 ^ 309", "Error 6"},
        {"1 / 0", "Error 11"},
        {"1 / Empty", "Error 11"},
        {"0 / 0", "Error 6"},
        {"1E308 / 1E-308", "Error 6"},
    });
}

// The value comes first (16 bits up to FFFF, else or with a trailing & 32 bits), then the
// type: Integer from -32767 to 32767, else Long.
TEST(Language, RadixLiteralsTakeTheSmallestTypeThatHoldsTheirValue)
{
    // &HFFFF is a 16-bit pattern, -1, so it is an Integer. With a trailing & it is 32-bit 65535, a
    // Long. &H8000 is -32768, below -32767, so it becomes a Long. &HFFFFFFFF is 32-bit -1 and fits
    // an Integer. Leading zeros add no width. &O177777 is the octal form of FFFF and also gives
    // -1.
    expectAll({
        {"&H1F", "Integer 31"},
        {"&hff", "Integer 255"},
        {"&H10&", "Integer 16"},
        {"&HFF&", "Integer 255"},
        {"&H7FFF&", "Integer 32767"},
        {"&HFFFF", "Integer -1"},
        {"&HFFFF&", "Long 65535"},
        {"&HFFFFFFFF", "Integer -1"},
        {"&HFFFFFFFF&", "Integer -1"},
        {"&H8000", "Long -32768"},
        {"&H8001", "Integer -32767"},
        {"&HFFFF8000", "Long -32768"},
        {"&H8000&", "Long 32768"},
        {"&H10000", "Long 65536"},
        {"&H7FFFFFFF", "Long 2147483647"},
        {"&H80000000", "Long -2147483648"},
        {"&H000000031", "Integer 49"},
        {"&O17", "Integer 15"},
        {"&O177777", "Integer -1"},
        {"&O100000", "Long -32768"},
        {"&O37777777777", "Integer -1"},
    });
}

// A bare & before a digit starts an octal literal: &100 is 1*64 = 64. "1 &2" is therefore 1
// followed by a literal and fails with Error 1025. "1 &8" concatenates, because 8 is not an octal
// digit. A blank after & always means concatenation.
TEST(Language, AmpersandFollowedByADigitIsOctal)
{
    expectAll({
        {"&100", "Integer 64"},
        {"&17", "Integer 15"},
        {"&0", "Integer 0"},
        {"&177777", "Integer -1"},
        {"&177777&", "Long 65535"},
        {"&100 + 1", "Integer 65"},
        {"1 &2", "Error 1025"},
        {"1 &8", "String 18"},
        {"1 & 9", "String 19"},
        {"1 & 2", "String 12"},
    });
}

// Windows reads an octal literal followed by an 8 or 9 as one malformed literal.
TEST(Language, OctalLiteralFollowedByEightOrNineIsASyntaxError)
{
    // A blank ends the literal, so &17 & 9 is 15 & 9 = "159".
    expectAll({
        {"&19", "Error 1002"},
        {"&178", "Error 1002"},
        {"&O8", "Error 1002"},
        {"&O18", "Error 1002"},
        {"&o79&", "Error 1002"},
        {"1 + &19", "Error 1002"},
        {"&17 & 9", "String 159"},
    });
}

// A Single against any other number compares as two Singles, as OLE Automation's VarCmp
// does, unless a side lies beyond the Single range.
TEST(Language, SingleComparesAsSingle)
{
    // CSng(0.1) < 0.1 is False because 0.1 rounds to the same Single. 16777217 rounds to 16777216
    // as a Single on both sides of the CLng comparison. 1E300 and -1E300 lie outside the Single
    // range, so those comparisons stay Double. CDbl(CSng(0.1)) = 0.1 compares two Doubles and is
    // False.
    expectAll({
        {"CSng(0.001 * 0.001) = 0.000001", "Boolean True"},
        {"0.1 = CSng(0.1)", "Boolean True"},
        {"CSng(0.1) < 0.1", "Boolean False"},
        {"CSng(0.1) <> 0.1 + 1E-9", "Boolean False"},
        {"CSng(3E38) = 3E38", "Boolean True"},
        {"CSng(16777217) = 16777217", "Boolean True"},
        {"CLng(16777217) > CSng(16777217)", "Boolean False"},
        {"CSng(1) < True + 3", "Boolean True"},
        {"CSng(1) < 1E300", "Boolean True"},
        {"-1E300 < CSng(-3E38)", "Boolean True"},
        {"CSng(1) = 1 + 1E-300", "Boolean True"},
        {"CDbl(CSng(0.1)) = 0.1", "Boolean False"},
        {"\"0.1\" = CSng(0.1)", "Boolean True"},
    });
}

// Not binds looser than a comparison, yet may start the right operand of any operator;
// it then takes everything up to comparisons to its right.
TEST(Language, NotMayStartAnyOperand)
{
    // Not takes in comparisons. 1 <> Not 0 = 0 is 1 <> Not True, which is 1 <> 0, True. Not stops
    // at And: 1 = Not 2 And 3 is (1 = -3) And 3, so False And 3 = Integer 0. 2 * Not 1 + 3 is 2 *
    // Not 4 = 2 * -5 = -10. Unary minus cannot apply to Not, and Not needs an operand; both cases
    // give Error 1002.
    expectAll({
        {"1 <> Not 0 = 0", "Boolean True"},
        {"0 = Not 1 = 1", "Boolean True"},
        {"1 > Not 5 > 3", "Boolean True"},
        {"True = Not False", "Boolean True"},
        {"2 * Not 1 + 3", "Integer -10"},
        {"1 + Not 0", "Integer 0"},
        {"\"a\" & Not 0", "String a-1"},
        {"2 ^ Not -2", "Double 2"},
        {"1 = Not 2 And 3", "Integer 0"},
        {"Not Not 1 = 1", "Boolean True"},
        {"Not False And False", "Boolean False"},
        {"1 + Not", "Error 1002"},
        {"-Not 0", "Error 1002"},
    });
}

// The result types of And Or Xor Eqv Imp for every pair of operand subtypes; text is a
// number or "True"/"False". The operands are not 0, so a Null on one side gives the other
// side's type (n Or Null is n).
TEST(Language, LogicalResultTypesForEveryPairOfSubtypes)
{
    // Ten operands, one per subtype, with text both as a number and as "True". All of them are
    // nonzero, so Or with Null on the other side keeps a value.
    const char *operands[] = {"Empty",   "Null",    "True",    "CByte(1)", "CInt(2)",
                              "CLng(3)", "CSng(4)", "CDbl(5)", "\"8\"",    "\"True\""};
    // Row is the left operand and column the right, both in the order of operands. Each cell is
    // the expected TypeName of the pair joined by Or.
    const char *types[10][10] = {
        {"Long", "Null", "Long", "Long", "Long", "Long", "Long", "Long", "Long", "Long"},
        {"Null", "Null", "Boolean", "Byte", "Integer", "Long", "Long", "Long", "Long", "Boolean"},
        {"Long", "Boolean", "Boolean", "Integer", "Integer", "Long", "Long", "Long", "Long", "Boolean"},
        {"Long", "Byte", "Integer", "Byte", "Integer", "Long", "Long", "Long", "Long", "Integer"},
        {"Long", "Integer", "Integer", "Integer", "Integer", "Long", "Long", "Long", "Long", "Integer"},
        {"Long", "Long", "Long", "Long", "Long", "Long", "Long", "Long", "Long", "Long"},
        {"Long", "Long", "Long", "Long", "Long", "Long", "Long", "Long", "Long", "Long"},
        {"Long", "Long", "Long", "Long", "Long", "Long", "Long", "Long", "Long", "Long"},
        {"Long", "Long", "Long", "Long", "Long", "Long", "Long", "Long", "Long", "Long"},
        {"Long", "Boolean", "Boolean", "Integer", "Integer", "Long", "Long", "Long", "Long", "Boolean"},
    };
    // One engine serves all 100 pairs, so the results must not depend on earlier evaluations.
    Engine engine;
    for (int left = 0; left < 10; ++left) {
        for (int right = 0; right < 10; ++right) {
            // For example left 3 and right 4 build "TypeName(CByte(1) Or CInt(2))", which should
            // give "String Integer".
            const std::string text = std::string("TypeName(") + operands[left] + " Or " + operands[right] + ")";
            // The built text is streamed on failure, so the report names the pair that went wrong.
            EXPECT_EQ(evaluated(engine, text), std::string("String ") + types[left][right]) << text;
        }
    }
}

// Empty in logic acts as Long 0 and makes the result a Long. Empty Eqv Empty is Not (0 Xor 0) =
// -1. CInt(5) Imp Empty is Not 5 Or 0 = -6. Empty And Null is 0 because 0 settles And. Empty Or
// Null stays Null.
TEST(Language, LogicOnEmptyGivesALong)
{
    expectAll({
        {"Empty And Empty", "Long 0"},
        {"Empty Or CInt(5)", "Long 5"},
        {"CInt(5) Xor Empty", "Long 5"},
        {"Empty Eqv Empty", "Long -1"},
        {"Empty Imp Empty", "Long -1"},
        {"CInt(5) Imp Empty", "Long -6"},
        {"True Imp Empty", "Long 0"},
        {"Empty And False", "Long 0"},
        {"CByte(3) Or Empty", "Long 3"},
        {"Empty And Null", "Long 0"},
        {"Empty Or Null", "Null"},
        {"Empty Imp Null", "Long -1"},
        {"Null Imp Empty", "Null"},
    });
}

// Null is an unknown bit pattern; the result is known where the other side decides it.
TEST(Language, LogicWithNullKeepsWhatTheOtherSideDecides)
{
    // And keeps the other side only when it is 0, and Or only when it is nonzero; otherwise the
    // result is Null. x Imp Null gives Not x unless that is 0: 5 Imp Null = -6, and -1 Imp Null is
    // Null. CByte(170) Imp Null is the 8-bit Not of 170, which is 85. 2.4 rounds to 2 and gives
    // Long -3.
    expectAll({
        {"Null And CInt(0)", "Integer 0"},
        {"CByte(0) And Null", "Byte 0"},
        {"Null And 6", "Null"},
        {"Null Or 6", "Integer 6"},
        {"Null Or CByte(1)", "Byte 1"},
        {"Null Or 0", "Null"},
        {"Null Xor 1", "Null"},
        {"Null Eqv 0", "Null"},
        {"5 Imp Null", "Integer -6"},
        {"2.4 Imp Null", "Long -3"},
        {"-1 Imp Null", "Null"},
        {"Null Imp 6", "Integer 6"},
        {"Null Imp 0", "Null"},
        {"CByte(0) Imp Null", "Byte 255"},
        {"CByte(170) Imp Null", "Byte 85"},
        {"CByte(255) Imp Null", "Byte 0"},
        {"Null And \"False\"", "Boolean False"},
        {"Null Or \"True\"", "Boolean True"},
        {"Null Or \"5\"", "Long 5"},
        {"Null And \"0\"", "Long 0"},
        {"\"1\" And Null", "Null"},
        {"\"5\" Imp Null", "Long -6"},
        {"Null And \"x\"", "Error 13"},
    });
}

TEST(Language, NotKeepsTheSubtypeOfWholeNumbers)
{
    expectAll({
        {"Not Empty", "Long -1"},
        {"Not Null", "Null"},
        {"Not True", "Boolean False"},
        {"Not CByte(1)", "Byte 254"},
        {"Not CInt(1)", "Integer -2"},
        {"Not CLng(1)", "Long -2"},
        {"Not CSng(1.5)", "Long -3"},
        {"Not CDbl(-0.5)", "Long -1"},
        {"Not \"1\"", "Long -2"},
        {"Not \" 2.5 \"", "Long -3"},
        {"Not \"1e10\"", "Error 6"},
    });
}

// In Not And Or Xor Eqv Imp text that reads as a number is that number, worked bitwise
// as a Long, and makes the result a Long; "True" and "False" are Booleans; other text is
// a type mismatch.
TEST(Language, TextInLogicIsANumberOrABoolean)
{
    // "5" And "3" is 101 and 011, giving 001 = Long 1. "3.5" rounds to 4, and 4 And 7 = 4.
    // "2147483647.4" rounds down into the Long range, while "2147483648" fails with Error 6.
    // "True" Or "1" is -1 Or 1 = -1, a Long because of the number text. Blanks are allowed around
    // number text but not around " True". "True" does not count as a number in +.
    expectAll({
        {"\"1\" And \"2\"", "Long 0"},
        {"\"5\" And \"3\"", "Long 1"},
        {"\"1\" Or \"2\"", "Long 3"},
        {"\"5\" Or \"3\"", "Long 7"},
        {"5 And \"3\"", "Long 1"},
        {"\"5\" And 3", "Long 1"},
        {"\"1\" Imp \"2\"", "Long -2"},
        {"\"9\" Or 0", "Long 9"},
        {"\"6\" Xor CByte(3)", "Long 5"},
        {"\"0\" Eqv True", "Long 0"},
        {"\"9\" Imp CLng(0)", "Long -10"},
        {"\" 2.5 \" Or 0", "Long 2"},
        {"\"3.5\" And 7", "Long 4"},
        {"\"-1\" And \"&HFF\"", "Long 255"},
        {"\"2147483647.4\" Or 0", "Long 2147483647"},
        {"\"2147483648\" Or 0", "Error 6"},
        {"\"1e400\" Or 1", "Error 6"},
        {"Not \"1\"", "Long -2"},
        {"Not \"0\"", "Long -1"},
        {"Not \"True\"", "Boolean False"},
        {"Not \"#FALSE#\"", "Boolean True"},
        {"\"True\" And 1", "Integer 1"},
        {"True And \"False\"", "Boolean False"},
        {"\"tRuE\" Xor \"#false#\"", "Boolean True"},
        {"\"True\" Or \"1\"", "Long -1"},
        {"\"abc\" And \"2\"", "Error 13"},
        {"\"abc\" Or \"2\"", "Error 13"},
        {"\"abc\" Imp \"2\"", "Error 13"},
        {"\"2\" Imp \"abc\"", "Error 13"},
        {"\" True\" And 1", "Error 13"},
        {"\"\" Or 1", "Error 13"},
        {"\"True\" + 1", "Error 13"},
    });
}

// / gives a Double, but a Single over a Single, Integer, Byte or Boolean stays a Single;
// \ and Mod of two Bytes give a Byte.
TEST(Language, DivisionTypesOfSmallOperands)
{
    // CSng(1) / CLng(4) gives a Double because of the Long. A text or Empty operand with a Single
    // also gives a Double. A Single quotient beyond the Single range, such as 3E38 / 0.1, becomes
    // a Double.
    expectAll({
        {"CSng(1) / CSng(3)", "Single 0.3333333"},
        {"CSng(1) / 4", "Single 0.25"},
        {"3 / CSng(4)", "Single 0.75"},
        {"CSng(1) / CByte(8)", "Single 0.125"},
        {"True / CSng(2)", "Single -0.5"},
        {"CSng(1) / CLng(4)", "Double 0.25"},
        {"CSng(1) / 0.5", "Double 2"},
        {"CSng(1) / \"4\"", "Double 0.25"},
        {"Empty / CSng(4)", "Double 0"},
        {"CInt(1) / CInt(4)", "Double 0.25"},
        {"TypeName(CSng(3E38) / CSng(0.1))", "String Double"},
        {"CSng(1) / CSng(0)", "Error 11"},
        {"CByte(7) \\ CByte(2)", "Byte 3"},
        {"CByte(7) Mod CByte(4)", "Byte 3"},
        {"CByte(7) \\ 2", "Integer 3"},
        {"CByte(7) Mod True", "Integer 0"},
        {"CByte(7) \\ CByte(0)", "Error 11"},
    });
}

// Only a bare numeric literal reads the text side as a number; a signed or bracketed
// literal, or one inside an expression, is an expression.
TEST(Language, OnlyABareNumberLiteralReadsTextAsANumber)
{
    // "abc" = -5 is False, not Error 13: -5 is an expression, so the text counts as the greater
    // side. In "010" = (10 * 1) the string literal turns 10 into "10", and that differs from
    // "010". CStr(-10) < -9 is False because neither side is a literal, so the text is the
    // greater.
    expectAll({
        {"\"abc\" = 5", "Error 13"},
        {"\"abc\" = 5.5", "Error 13"},
        {"\"abc\" = &HFF", "Error 13"},
        {"\"abc\" = 100000", "Error 13"},
        {"\"abc\" = -5", "Boolean False"},
        {"-5 = \"abc\"", "Boolean False"},
        {"\"abc\" = +5", "Boolean False"},
        {"\"abc\" = (5)", "Boolean False"},
        {"\"abc\" = 5 + 0", "Boolean False"},
        {"\"010\" = (10 * 1)", "Boolean False"},
        {"\"-5\" = -5", "Boolean True"},
        {"\"10\" > 9", "Boolean True"},
        {"CStr(10) > 9", "Boolean True"},
        {"CStr(10) > -9", "Boolean True"},
        {"CStr(-10) < -9", "Boolean False"},
    });
}

} // namespace
} // namespace kurvo::eval::test
