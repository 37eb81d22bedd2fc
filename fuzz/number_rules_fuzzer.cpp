// Fuzzes the rules between numbers and text against a slow reference that works on the
// decimal digits as strings, so that no shared integer arithmetic can hide a mistake.
//
// Input: the first byte picks the scale for roundScaledHalfEven (-12 to 35), the rest is
// the text, read with each of the separators below. When the text has at least eight
// bytes, they are also taken as a double for the double rules.

#include "common/decimal_text.h"
#include "common/failure.h"
#include "common/fixed_point.h"
#include "common/number_text.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>

using namespace kurvo;

namespace {

// Separators as Qt locales give them, plus none at all.
constexpr std::string_view kSeparators[] = {".", ",", "\xd9\xab" /* U+066B */, ""};

[[noreturn]] void fail(const char *what, std::string_view text, std::string_view separator, const std::string &expected,
                       const std::string &actual)
{
    std::fprintf(stderr, "MISMATCH in %s\n  text: \"%.*s\"\n  separator: \"%.*s\"\n  expected: %s\n  actual:   %s\n",
                 what, static_cast<int>(text.size()), text.data(), static_cast<int>(separator.size()), separator.data(),
                 expected.c_str(), actual.c_str());
    std::abort();
}

bool isDigitChar(char c)
{
    return c >= '0' && c <= '9';
}

bool allDigits(std::string_view s)
{
    for (char c : s)
        if (!isDigitChar(c))
            return false;
    return true;
}

std::string stripLeadingZeros(std::string s)
{
    const auto first = s.find_first_not_of('0');
    return first == std::string::npos ? std::string() : s.substr(first);
}

// The text split up by the grammar, not yet given a value.
struct RefNumber {
    bool negative = false;
    std::string mantissa; // every digit, separator removed
    std::int64_t fractionDigits = 0;
    bool exponentNegative = false;
    std::string exponentDigits; // without leading zeros; empty for zero
};

// Trims blanks, takes a sign, then splits at the first E: the part before it may hold only
// digits and at most one separator, the part after only a sign and digits.
std::optional<RefNumber> refRead(std::string_view text, std::string_view separator)
{
    std::size_t begin = 0;
    std::size_t end = text.size();
    while (begin < end && (text[begin] == ' ' || text[begin] == '\t'))
        ++begin;
    while (end > begin && (text[end - 1] == ' ' || text[end - 1] == '\t'))
        --end;
    std::string_view body = text.substr(begin, end - begin);

    RefNumber number;
    if (!body.empty() && (body[0] == '+' || body[0] == '-')) {
        number.negative = body[0] == '-';
        body.remove_prefix(1);
    }

    const std::size_t e = body.find_first_of("eE");
    std::string_view mantissa = body.substr(0, e);
    if (e != std::string_view::npos) {
        std::string_view exponent = body.substr(e + 1);
        if (!exponent.empty() && (exponent[0] == '+' || exponent[0] == '-')) {
            number.exponentNegative = exponent[0] == '-';
            exponent.remove_prefix(1);
        }
        if (exponent.empty() || !allDigits(exponent))
            return std::nullopt;
        number.exponentDigits = stripLeadingZeros(std::string(exponent));
    }

    std::string_view whole = mantissa;
    std::string_view fraction;
    if (!separator.empty()) {
        const std::size_t at = mantissa.find(separator);
        if (at != std::string_view::npos) {
            whole = mantissa.substr(0, at);
            fraction = mantissa.substr(at + separator.size());
        }
    }
    if (!allDigits(whole) || !allDigits(fraction) || whole.size() + fraction.size() == 0)
        return std::nullopt;
    number.mantissa = std::string(whole) + std::string(fraction);
    number.fractionDigits = static_cast<std::int64_t>(fraction.size());
    return number;
}

// Compares two digit strings without leading zeros by value.
int compareMagnitude(const std::string &a, const std::string &b)
{
    if (a.size() != b.size())
        return a.size() < b.size() ? -1 : 1;
    return a.compare(b) < 0 ? -1 : (a == b ? 0 : 1);
}

void incrementDigits(std::string &digits)
{
    for (std::size_t i = digits.size(); i-- > 0;) {
        if (digits[i] != '9') {
            ++digits[i];
            return;
        }
        digits[i] = '0';
    }
    digits.insert(digits.begin(), '1');
}

// value x 10^scale rounded halves to even, as signed decimal text; empty when its
// magnitude exceeds the limit for its sign (given as digits).
std::optional<std::string> refRound(const RefNumber &number, int scale, const std::string &positiveLimit,
                                    const std::string &negativeLimit)
{
    const std::string digits = stripLeadingZeros(number.mantissa);
    if (digits.empty())
        return std::string("0");

    // Exponents past fifteen digits dwarf any text a fuzzer can write.
    std::string integer;
    std::string fraction;
    if (number.exponentDigits.size() > 15) {
        if (!number.exponentNegative)
            return std::nullopt;
        integer = "0";
        fraction = "0";
    } else {
        const std::int64_t exponent = number.exponentDigits.empty() ? 0 : std::stoll(number.exponentDigits);
        const std::int64_t shift = (number.exponentNegative ? -exponent : exponent) - number.fractionDigits + scale;
        const std::int64_t length = static_cast<std::int64_t>(digits.size());
        if (shift >= 0) {
            if (length + shift > 40)
                return std::nullopt;
            integer = digits + std::string(static_cast<std::size_t>(shift), '0');
        } else if (-shift <= length) {
            integer = digits.substr(0, static_cast<std::size_t>(length + shift));
            fraction = digits.substr(static_cast<std::size_t>(length + shift));
        } else {
            // Below 0.1: only its leading zero matters for rounding.
            integer = "0";
            fraction = "0" + digits;
        }
    }

    if (!fraction.empty()) {
        const std::string half = "5" + std::string(fraction.size() - 1, '0');
        const int c = fraction.compare(half);
        const bool odd = !integer.empty() && (integer.back() - '0') % 2 == 1;
        if (c > 0 || (c == 0 && odd))
            incrementDigits(integer);
    }
    integer = stripLeadingZeros(integer);
    if (integer.empty())
        return std::string("0");
    if (compareMagnitude(integer, number.negative ? negativeLimit : positiveLimit) > 0)
        return std::nullopt;
    return (number.negative ? "-" : "") + integer;
}

const std::string kInt64Max = "9223372036854775807";
const std::string kInt64MinMagnitude = "9223372036854775808";

// The outcome of a throwing conversion, as text to compare.
template <typename F>
std::string outcome(F &&convert)
{
    try {
        return convert();
    } catch (const Failure &e) {
        return std::string("Failure: ") + e.what();
    }
}

std::string refOutcome(const std::optional<RefNumber> &number, int scale, const std::string &positiveLimit,
                       const std::string &negativeLimit)
{
    if (!number)
        return "Failure: Type mismatch";
    const auto value = refRound(*number, scale, positiveLimit, negativeLimit);
    return value ? *value : std::string("Failure: Overflow");
}

// raw / 10,000 written as toText should: shortest fraction, none when whole.
std::string refFixedText(const std::string &raw, std::string_view separator)
{
    const bool negative = raw[0] == '-';
    std::string magnitude = negative ? raw.substr(1) : raw;
    if (magnitude.size() < 5)
        magnitude.insert(0, 5 - magnitude.size(), '0');
    std::string integer = stripLeadingZeros(magnitude.substr(0, magnitude.size() - 4));
    std::string fraction = magnitude.substr(magnitude.size() - 4);
    fraction.erase(fraction.find_last_not_of('0') + 1);
    if (integer.empty())
        integer = "0";
    std::string text = negative ? "-" : "";
    text += integer;
    if (!fraction.empty()) {
        text += separator;
        text += fraction;
    }
    return text;
}

void checkText(std::string_view text, int scale, std::string_view separator)
{
    const auto ref = refRead(text, separator);

    if (isNumericText(text, separator) != ref.has_value())
        fail("isNumericText", text, separator, ref ? "number" : "no number", ref ? "no number" : "number");

    // The parsed digits are canonical and mean the same value.
    if (const auto parsed = readDecimalText(text, separator)) {
        const std::string digits = stripLeadingZeros(ref->mantissa);
        if (digits.empty()) {
            if (!parsed->digits.empty() || parsed->negative || parsed->exponent != 0)
                fail("readDecimalText zero", text, separator, "0", parsed->digits);
        } else {
            const std::size_t last = digits.find_last_not_of('0');
            const std::string significant = digits.substr(0, last + 1);
            if (parsed->digits != significant || parsed->negative != ref->negative)
                fail("readDecimalText digits", text, separator, significant, parsed->digits);
            if (ref->exponentDigits.size() <= 9) {
                const std::int64_t e = ref->exponentDigits.empty() ? 0 : std::stoll(ref->exponentDigits);
                const std::int64_t expected = (ref->exponentNegative ? -e : e) - ref->fractionDigits
                    + static_cast<std::int64_t>(digits.size() - 1 - last);
                if (parsed->exponent != expected)
                    fail("readDecimalText exponent", text, separator, std::to_string(expected),
                         std::to_string(parsed->exponent));
            }
        }

        const auto scaled = roundScaledHalfEven(*parsed, scale);
        const auto expected = refRound(*ref, scale, kInt64Max, kInt64MinMagnitude);
        const std::string actualText = scaled ? std::to_string(*scaled) : "none";
        const std::string expectedText = expected ? *expected : "none";
        if (actualText != expectedText)
            fail(("roundScaledHalfEven scale " + std::to_string(scale)).c_str(), text, separator, expectedText,
                 actualText);
    }

    const std::string fixed = outcome([&] { return std::to_string(FixedPoint::fromText(text, separator).raw()); });
    const std::string fixedRef = refOutcome(ref, 4, kInt64Max, kInt64MinMagnitude);
    if (fixed != fixedRef)
        fail("FixedPoint::fromText", text, separator, fixedRef, fixed);

    // The fixed-point text is the shortest one and reads back to the same number.
    if (fixed.rfind("Failure", 0) != 0 && !separator.empty()) {
        const FixedPoint value = FixedPoint::fromText(text, separator);
        const std::string written = value.toText(separator);
        const std::string writtenRef = refFixedText(fixed, separator);
        if (written != writtenRef)
            fail("FixedPoint::toText", text, separator, writtenRef, written);
        const std::string back = outcome(
            [&] { return std::to_string(FixedPoint::fromText(written, separator).raw()); });
        if (back != fixed)
            fail("FixedPoint text round trip", written, separator, fixed, back);
    }

    const std::string whole = outcome([&] { return std::to_string(textToInt16(text, separator)); });
    const std::string wholeRef = refOutcome(ref, 0, "32767", "32768");
    if (whole != wholeRef)
        fail("textToInt16", text, separator, wholeRef, whole);
    if (whole.rfind("Failure", 0) != 0 && int16ToText(textToInt16(text, separator)) != whole)
        fail("int16ToText", text, separator, whole, int16ToText(textToInt16(text, separator)));
}

// Nearest whole number by comparing the distance to the two neighbours.
double refRoundHalfEven(double value)
{
    if (!std::isfinite(value) || std::fabs(value) >= 4503599627370496.0) // 2^52: already whole
        return value;
    const double below = std::floor(value);
    const double above = below + 1;
    const double up = above - value;
    const double down = value - below;
    if (down < up)
        return below;
    if (up < down)
        return above;
    return std::fmod(below, 2) == 0 ? below : above;
}

void checkDouble(double value)
{
    const double rounded = roundHalfEven(value);
    const double expected = refRoundHalfEven(value);
    if (!(rounded == expected || (std::isnan(rounded) && std::isnan(expected)))) {
        char a[64], b[64];
        std::snprintf(a, sizeof a, "%.17g", expected);
        std::snprintf(b, sizeof b, "%.17g", rounded);
        fail("roundHalfEven", "", "", a, b);
    }

    if (!std::isfinite(value))
        return;
    for (const std::string_view separator : {std::string_view("."), std::string_view(",")}) {
        const std::string text = doubleToText(value, separator);
        char printed[64];
        std::snprintf(printed, sizeof printed, "%.17g", value);
        // Plain notation: sign, integer digits without leading zeros, then a fraction
        // without trailing zeros.
        auto ref = refRead(text, separator);
        const bool plain = ref && ref->exponentDigits.empty() && text.find_first_of("eE+ \t") == std::string::npos;
        if (!plain)
            fail("doubleToText form", printed, separator, "plain decimal", text);
        const std::size_t sep = text.find(separator);
        const std::string integer = text.substr(
            ref->negative ? 1 : 0, sep == std::string::npos ? std::string::npos : sep - (ref->negative ? 1 : 0));
        if ((integer.size() > 1 && integer[0] == '0') || (sep != std::string::npos && text.back() == '0'))
            fail("doubleToText zeros", printed, separator, "no extra zeros", text);
        if (ref->negative != (value < 0) && value != 0)
            fail("doubleToText sign", printed, separator, value < 0 ? "-" : "+", text);

        // Its value is the double rounded to 15 significant digits.
        char fifteen[64];
        std::snprintf(fifteen, sizeof fifteen, "%.14e", std::fabs(value));
        std::string digits;
        const char *p = fifteen;
        for (; *p != 'e'; ++p)
            if (*p != '.')
                digits.push_back(*p);
        std::int64_t exponent = std::atoi(p + 1) - 14;
        while (digits.size() > 1 && digits.back() == '0') {
            digits.pop_back();
            ++exponent;
        }
        std::string got = stripLeadingZeros(ref->mantissa);
        std::int64_t gotExponent = -ref->fractionDigits;
        while (got.size() > 1 && got.back() == '0') {
            got.pop_back();
            ++gotExponent;
        }
        if (value == 0 ? text != "0" : (got != digits || gotExponent != exponent))
            fail("doubleToText value", printed, separator, digits + "e" + std::to_string(exponent), text);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size == 0)
        return 0;
    const int scale = static_cast<int>(data[0] % 48) - 12;
    const std::string_view text(reinterpret_cast<const char *>(data + 1), size - 1);
    for (const std::string_view separator : kSeparators)
        checkText(text, scale, separator);

    if (text.size() >= sizeof(double)) {
        double value;
        std::memcpy(&value, text.data(), sizeof value);
        checkDouble(value);
    }
    // Decimal text also makes doubles near the interesting halves and boundaries.
    if (const auto parsed = readDecimalText(text, "."); parsed && text.size() < 400) {
        char *end = nullptr;
        const std::string copy(text);
        const double value = std::strtod(copy.c_str(), &end);
        checkDouble(value);
        checkDouble(value * 10000);
    }
    return 0;
}
