/*
 * Checks the number rules. FixedPoint keeps a count of ten-thousandths in a 64-bit integer and is
 * read from text or a double with ties rounded to even. It is written back as text, and doubles
 * are written as text too. The tests also cover reading text into a 16-bit integer, the shape test
 * for numeric text, and roundHalfEven. Each test is a table of inputs with the exact expected raw
 * value or text, streamed with failures so the case is named. Errors are expected as
 * kurvo::Failure, for text that is no number with the message "Type mismatch".
 */
#include "common/decimal_text.h"
#include "common/failure.h"
#include "common/fixed_point.h"
#include "common/number_text.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <utility>

using kurvo::FixedPoint;

namespace {

// One reading case: the text, the separator passed to fromText, and the expected raw value.
struct TextCase {
    const char *text;
    const char *separator;
    std::int64_t raw; // expected value x 10,000
};

TEST(FixedPointFromText, RoundsToFourDecimalsHalvesToEven)
{
    // The two INT64 rows are the exact ends of the range (INT64_MAX / 10,000 is
    // 922337203685477.5807); the last row shows an exponent far below range reads as 0 rather than
    // failing.
    const TextCase cases[] = {
        {"10", ".", 100000},
        {" -7 ", ".", -70000},
        {"+2.5", ".", 25000},
        {"0.00005", ".", 0}, // tie, 0 is even
        {"0.00015", ".", 2}, // tie, goes up to the even 2
        {"0.000150001", ".", 2},
        {"0.00025", ".", 2}, // tie, stays at the even 2
        {"0.000251", ".", 3},
        {"-0.00015", ".", -2},
        {".5", ".", 5000},
        {"10.", ".", 100000},
        {"1e2", ".", 1000000},
        {"1.5E-3", ".", 15},
        {"2,25", ",", 22500},
        {"922337203685477.5807", ".", INT64_MAX},
        {"-922337203685477.5808", ".", INT64_MIN},
        {"00000.0001000", ".", 1},
        {"1e-999999999999", ".", 0},
    };
    for (const auto &c : cases)
        EXPECT_EQ(FixedPoint::fromText(c.text, c.separator).raw(), c.raw) << c.text;
}

TEST(FixedPointFromText, FailsForTextThatIsNoNumberAndForOverflow)
{
    // Each of these must fail with exactly "Type mismatch": "2,5" because the separator here is
    // the point, "0x10" because hex is not read, "- 1" because the sign is apart from its digits.
    for (const char *text : {"", " ", "abc", "1.2.3", "2,5", "1e", "1e+", "--1", "1 2", "0x10", ".", "- 1"}) {
        try {
            FixedPoint::fromText(text, ".");
            ADD_FAILURE() << "accepted: " << text;
        } catch (const kurvo::Failure &e) {
            EXPECT_STREQ(e.what(), "Type mismatch") << text;
        }
    }
    // One ten-thousandth past INT64_MAX also throws; the message is not checked here.
    EXPECT_THROW(FixedPoint::fromText("922337203685477.5808", "."), kurvo::Failure);
    EXPECT_THROW(FixedPoint::fromText("1e300", "."), kurvo::Failure);
    // With a comma separator the point is no decimal mark.
    EXPECT_THROW(FixedPoint::fromText("2.5", ","), kurvo::Failure);
}

TEST(FixedPointFromDouble, RoundsHalvesToEvenAndChecksRange)
{
    EXPECT_EQ(FixedPoint::fromDouble(0.1).raw(), 1000);
    EXPECT_EQ(FixedPoint::fromDouble(0.01).raw(), 100);
    EXPECT_EQ(FixedPoint::fromDouble(0.001).raw(), 10);
    // 0.3 is held slightly below 0.3 in a double; the expected 3000 is its nearest ten-thousandth.
    EXPECT_EQ(FixedPoint::fromDouble(0.3).raw(), 3000);
    // Single-precision pointer co-ordinates are exact in double: ties go to even.
    EXPECT_EQ(FixedPoint::fromDouble(0.03125f).raw(), 312);
    EXPECT_EQ(FixedPoint::fromDouble(0.09375f).raw(), 938);
    // -0.4 of a ten-thousandth rounds to 0.
    EXPECT_EQ(FixedPoint::fromDouble(-0.00004).raw(), 0);
    // Out-of-range and non-finite doubles all throw Failure.
    EXPECT_THROW(FixedPoint::fromDouble(1e300), kurvo::Failure);
    EXPECT_THROW(FixedPoint::fromDouble(std::nan("")), kurvo::Failure);
    EXPECT_THROW(FixedPoint::fromDouble(INFINITY), kurvo::Failure);
}

TEST(FixedPointArithmetic, DifferenceWithADoubleIsExact)
{
    // Stepping 100 down by 0.001 reaches -100 exactly after 200,000 steps.
    FixedPoint x = FixedPoint::fromRaw(1000000);
    const FixedPoint step = FixedPoint::fromDouble(0.001);
    int samples = 0;
    // The step is 10 raw units: going from 1,000,000 to -1,000,000 takes 200,000 steps, and since
    // the test comes before each step, both ends count, giving 200,001 samples.
    while (x >= FixedPoint::fromRaw(-1000000)) {
        ++samples;
        x = x - step;
    }
    EXPECT_EQ(samples, 200001);
    // Raw 30000 is 3; less the double 0.3 gives exactly 2.7, raw 27000, with no binary error left.
    EXPECT_EQ((FixedPoint::fromRaw(30000) - 0.3).raw(), 27000);
    // INT64_MIN less one raw unit overflows and throws rather than wrapping.
    EXPECT_THROW(FixedPoint::fromRaw(INT64_MIN) - FixedPoint::fromRaw(1), kurvo::Failure);
}

TEST(FixedPointToText, WritesTheShortestFraction)
{
    const struct {
        std::int64_t raw;
        const char *separator;
        const char *text;
    } cases[] = {
        {0, ".", "0"},         {25000, ".", "2.5"}, {-1250, ".", "-0.125"}, {30000, ".", "3"},
        {-100000, ".", "-10"}, {10, ".", "0.001"},  {312, ",", "0,0312"},   {INT64_MIN, ".", "-922337203685477.5808"},
    };
    // Trailing zeros are dropped and a whole value gets no separator: raw 30000 is "3", raw 312
    // with a comma is "0,0312"; INT64_MIN's text keeps all 19 digits.
    for (const auto &c : cases)
        EXPECT_EQ(FixedPoint::fromRaw(c.raw).toText(c.separator), c.text);
}

TEST(RoundTripText, ShortestTextThatReadsBackTheSameDouble)
{
    // 0.1 + 0.2 needs 17 digits to read back; -0.0 loses its sign as "0"; exponents keep a sign
    // and at least two digits, as in 1.5e-07.
    const std::pair<double, const char *> cases[] = {
        {0.1, "0.1"},
        {0.1 + 0.2, "0.30000000000000004"},
        {-2.5, "-2.5"},
        {-0.0, "0"},
        {100, "100"},
        {1e20, "1e+20"},
        {1.5e-7, "1.5e-07"},
        {std::sin(3.141592653589793), "1.2246467991473532e-16"},
        {2.0 / 3, "0.6666666666666666"},
    };
    for (const auto &[value, text] : cases) {
        // The "|" prefix checks that the text is appended, not written over what is there.
        std::string out = "|";
        kurvo::appendRoundTripText(out, value);
        EXPECT_EQ(out, std::string("|") + text);
    }
    // These have no fixed expected text, among them the smallest subnormal and the largest double;
    // they only have to read back through strtod to the same double.
    for (double value : {5e-324, 1.7976931348623157e308, -123456789.12345678, 1.0 / 3e200, 0.1 * 3}) {
        std::string out;
        kurvo::appendRoundTripText(out, value);
        EXPECT_EQ(std::strtod(out.c_str(), nullptr), value) << out;
    }
}

TEST(DoubleToText, PlainNotationWithFifteenSignificantDigits)
{
    // 3 x 0.7 is 2.0999999999999996 as a double; 15 significant digits write it as 2.1.
    EXPECT_EQ(kurvo::doubleToText(3 * (7.0 / 10), "."), "2.1");
    EXPECT_EQ(kurvo::doubleToText(-2.5, "."), "-2.5");
    EXPECT_EQ(kurvo::doubleToText(0.1, "."), "0.1");
    EXPECT_EQ(kurvo::doubleToText(100, "."), "100");
    EXPECT_EQ(kurvo::doubleToText(-0.0, "."), "0");
    EXPECT_EQ(kurvo::doubleToText(2.0 / 3, "."), "0.666666666666667");
    EXPECT_EQ(kurvo::doubleToText(0.000123, "."), "0.000123");
    // Plain notation even here: all 21 digits, no exponent.
    EXPECT_EQ(kurvo::doubleToText(1e20, "."), "100000000000000000000");
    EXPECT_EQ(kurvo::doubleToText(7.5, ","), "7,5");
    // Every axis caption of every allowed scale is the exact k x s / 10.
    for (int s = 1; s <= 100; ++s)
        for (int k = -10; k <= 10; ++k) {
            const double value = k * (s / 10.0);
            const int tenths = k * s;
            // The expected text is built from integers: for k = -1, s = 3, tenths is -3 and tenths
            // / 10 is 0, so the whole part has to be forced to "-0", and the fraction then gives
            // "-0.3".
            std::string expected = std::to_string(tenths / 10);
            if (tenths < 0 && tenths / 10 == 0)
                expected = "-0";
            // abs is needed because % keeps the sign, e.g. -13 % 10 is -3.
            if (tenths % 10 != 0)
                expected += "." + std::to_string(std::abs(tenths % 10));
            EXPECT_EQ(kurvo::doubleToText(value, "."), expected) << k << " x " << s;
        }
}

TEST(TextToInt16, RoundsHalvesToEvenAndChecksTheRange)
{
    const struct {
        const char *text;
        int value;
    } accepted[] = {
        {"2.5", 2},         {"3.5", 4},     {"0.5", 0},   {"0.6", 1},       {"-2.5", -2},
        {" 7", 7},          {"100.4", 100}, {"02", 2},    {"32767", 32767}, {"-32768", -32768},
        {"32767.4", 32767}, {"2.", 2},      {"1e2", 100},
    };
    // Halves go to even (2.5 to 2, 3.5 to 4), and 32767.4 still rounds into range.
    for (const auto &c : accepted)
        EXPECT_EQ(kurvo::textToInt16(c.text, "."), c.value) << c.text;

    // Range failures and bad text both throw Failure; 32767.5 fails because its tie rounds to the
    // even 32768.
    for (const char *text : {"32768", "-32769", "32767.5", "40000", "1e9", "1e999999999"})
        EXPECT_THROW(kurvo::textToInt16(text, "."), kurvo::Failure) << text;
    // "2.0." has two points, and "1,5" uses a comma where the separator is the point.
    for (const char *text : {"", "abc", "2.0.", "1,5"})
        EXPECT_THROW(kurvo::textToInt16(text, "."), kurvo::Failure) << text;

    EXPECT_EQ(kurvo::int16ToText(-32768), "-32768");
    EXPECT_EQ(kurvo::int16ToText(7), "7");
}

TEST(NumericText, FollowsTheNumberShape)
{
    // Blanks and tabs around the number, a sign, a missing whole or fraction part and an exponent
    // are allowed; an inner blank as in "1 000" and the "&H10" form are not.
    for (const char *text : {"1", " 15 ", "-5", "+0.4", "2.", ".5", "1e9", "1E-3", "\t3\t"})
        EXPECT_TRUE(kurvo::isNumericText(text, ".")) << text;
    for (const char *text : {"", " ", "a", "1a", "1.2.3", "e5", "1e", ".", "+", "1 000", "&H10"})
        EXPECT_FALSE(kurvo::isNumericText(text, ".")) << text;
    // The trailing separator is accepted only when it is the one passed.
    EXPECT_TRUE(kurvo::isNumericText("2,", ","));
    EXPECT_FALSE(kurvo::isNumericText("2.", ","));
}

TEST(RoundHalfEven, TiesGoToTheEvenNeighbour)
{
    EXPECT_EQ(kurvo::roundHalfEven(2.5), 2);
    EXPECT_EQ(kurvo::roundHalfEven(3.5), 4);
    // -2.5 goes to the even -2, not away from zero.
    EXPECT_EQ(kurvo::roundHalfEven(-2.5), -2);
    EXPECT_EQ(kurvo::roundHalfEven(2.6), 3);
}

} // namespace
