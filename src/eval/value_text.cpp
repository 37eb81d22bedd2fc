/*
 * Converts between values and text. formatFloating and valueToText write numbers as CStr does,
 * while readNumber, textToNumber and decimalLiteral read decimal text through one helper that
 * turns a digit string and a power of ten into a double with range checks. radixNumber turns
 * "&H"/"&O" digits into an Integer or Long and serves readNumber's radix path. readNumber reports
 * Number, NotNumber or OutOfRange; textToNumber turns the last two into EvalFailure errors.
 */
#include "eval/value_text.h"

#include "common/ascii_case.h"
#include "common/decimal_text.h"
#include "eval/script_error.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstdlib>
#include <system_error>

namespace kurvo::eval {

std::string formatFloating(double value, int significantDigits, std::string_view decimalSeparator)
{
    if (value == 0.0)
        return "0";
    char buffer[64];
    // The precision counts the digits after the point, so it is one less than the significant
    // digits; 1234.5 at 15 gives "1.23450000000000e+03".
    const auto written = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific,
                                       significantDigits - 1);
    const std::string_view text(buffer, static_cast<std::size_t>(written.ptr - buffer));

    // "-d.ddde+XX": collect the digits and the exponent of the first one.
    const bool negative = text.front() == '-';
    const std::size_t ePos = text.find('e');
    std::string digits;
    for (char c : text.substr(0, ePos))
        if (c >= '0' && c <= '9')
            digits += c;
    // Trailing zeros go, keeping at least one digit: "123450000000000" becomes "12345".
    while (digits.size() > 1 && digits.back() == '0')
        digits.pop_back();
    int exponent = 0;
    // The exponent's '+' is skipped because from_chars does not take it; a '-' is kept.
    std::from_chars(text.data() + ePos + (text[ePos + 1] == '+' ? 2 : 1), text.data() + text.size(), exponent);

    const int count = static_cast<int>(digits.size());
    // With 15 digits, 1e20 (exponent 20) is scientific. 0.00012 gives digits "12" and exponent -4,
    // so it needs 1 + 4 = 5 decimals and stays plain.
    const bool scientific = exponent >= significantDigits || (exponent < 0 && count - 1 - exponent > significantDigits);

    std::string result = negative ? "-" : "";
    if (scientific) {
        result += digits[0];
        if (count > 1) {
            result += decimalSeparator;
            result.append(digits, 1);
        }
        result += exponent < 0 ? "E-" : "E+";
        const int magnitude = std::abs(exponent);
        if (magnitude < 10)
            result += '0';
        result += std::to_string(magnitude);
    } else if (exponent < 0) {
        result += '0';
        result += decimalSeparator;
        // Zeros between the point and the first digit: exponent -4 gives "0.000", then "12".
        result.append(static_cast<std::size_t>(-exponent - 1), '0');
        result += digits;
    } else {
        // The digit places before the point. For 1234.5, whole is 4, giving "1234", the separator,
        // then "5"; 1e3 (digits "1") pads to "1000".
        const auto whole = static_cast<std::size_t>(exponent) + 1;
        if (digits.size() <= whole) {
            result += digits;
            result.append(whole - digits.size(), '0');
        } else {
            result.append(digits, 0, whole);
            result += decimalSeparator;
            result.append(digits, whole);
        }
    }
    return result;
}

std::string valueToText(const Value &value, std::string_view decimalSeparator)
{
    switch (value.type()) {
    case ValueType::Empty: return {};
    case ValueType::Boolean: return value.asBoolean() ? "True" : "False";
    case ValueType::Byte:
    case ValueType::Integer:
    case ValueType::Long: return std::to_string(value.asLong());
    case ValueType::Single: return formatFloating(value.asSingle(), 7, decimalSeparator);
    case ValueType::Double: return formatFloating(value.asDouble(), 15, decimalSeparator);
    case ValueType::String: return value.asString();
    default: throw EvalFailure{ErrorCode::InvalidUseOfNull};
    }
}

std::optional<Value> radixNumber(std::string_view digits, int radix, bool forceLong)
{
    std::uint64_t number = 0;
    for (char c : digits) {
        int digit;
        if (c >= '0' && c <= '9')
            digit = c - '0';
        else if (c >= 'a' && c <= 'f')
            digit = c - 'a' + 10;
        else if (c >= 'A' && c <= 'F')
            digit = c - 'A' + 10;
        else
            return std::nullopt;
        if (digit >= radix)
            return std::nullopt;
        number = number * static_cast<std::uint64_t>(radix) + static_cast<std::uint64_t>(digit);
        // Checked after each digit, so the number stays within 32 bits and the next multiply by at
        // most 16 cannot overflow 64 bits.
        if (number > 0xFFFFFFFFu)
            return std::nullopt;
    }
    // An empty digit string passes through the loop untouched and is refused here.
    if (digits.empty())
        return std::nullopt;
    // Examples: "FFFF" becomes the 16-bit pattern -1, an Integer. "8000" becomes -32768, outside
    // the Integer range tested below, so it is a Long. "10000" exceeds FFFF and reads as the Long
    // 65536.
    const std::int32_t value = number <= 0xFFFF && !forceLong
        ? static_cast<std::int16_t>(static_cast<std::uint16_t>(number))
        : static_cast<std::int32_t>(static_cast<std::uint32_t>(number));
    if (value >= -32767 && value <= 32767)
        return Value::fromInteger(static_cast<std::int16_t>(value));
    return Value::fromLong(value);
}

std::optional<bool> booleanText(std::string_view text)
{
    if (equalIgnoringAsciiCase(text, "true") || equalIgnoringAsciiCase(text, "#true#"))
        return true;
    if (equalIgnoringAsciiCase(text, "false") || equalIgnoringAsciiCase(text, "#false#"))
        return false;
    return std::nullopt;
}

namespace {

bool isBlank(char c)
{
    return c == ' ' || c == '\t';
}

// digits x 10^exponent, with the digits read as a whole number.
NumberReading scaledDigits(std::string_view digits, std::int64_t exponent)
{
    // Leading zeros are dropped so that digits.size() counts only the significant places used for
    // the order below.
    while (!digits.empty() && digits.front() == '0')
        digits.remove_prefix(1);
    if (digits.empty())
        return {NumberReading::Status::Number, 0.0};
    // Exponents this far out are settled before they are added to the digit count and written as
    // text below.
    constexpr std::int64_t kFarOut = std::int64_t{1} << 48;
    if (exponent > kFarOut)
        return {NumberReading::Status::OutOfRange, 0.0};
    if (exponent < -kFarOut)
        return {NumberReading::Status::Number, 0.0};
    // The value lies in [10^(order-1), 10^order).
    const std::int64_t order = exponent + static_cast<std::int64_t>(digits.size());
    // Beyond 10^310 no double is finite, and below 10^-330 the value underflows to 0. Example:
    // "125" with exponent -2 has order 1 and reads "125e-2" as 1.25.
    if (order > 310)
        return {NumberReading::Status::OutOfRange, 0.0};
    if (order < -330)
        return {NumberReading::Status::Number, 0.0};
    std::string text(digits);
    text += 'e';
    text += std::to_string(exponent);
    double value = 0.0;
    const auto parsed = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars reports range errors in both directions; the order tells overflow from underflow.
    if (parsed.ec == std::errc::result_out_of_range)
        return order > 0 ? NumberReading{NumberReading::Status::OutOfRange, 0.0}
                         : NumberReading{NumberReading::Status::Number, 0.0};
    return {NumberReading::Status::Number, value};
}

} // namespace

NumberReading readNumber(std::string_view text, std::string_view decimalSeparator)
{
    std::string_view trimmed = text;
    while (!trimmed.empty() && isBlank(trimmed.front()))
        trimmed.remove_prefix(1);
    while (!trimmed.empty() && isBlank(trimmed.back()))
        trimmed.remove_suffix(1);

    // At least one character must follow "&H" or "&O". Any other letter after '&' falls through to
    // the decimal reading.
    if (trimmed.size() > 2 && trimmed[0] == '&') {
        const char kind = trimmed[1];
        const int radix = (kind == 'H' || kind == 'h') ? 16 : (kind == 'O' || kind == 'o') ? 8 : 0;
        if (radix != 0) {
            std::string_view digits = trimmed.substr(2);
            // A trailing '&' forces 32 bits only when a digit precedes it.
            const bool forceLong = digits.size() > 1 && digits.back() == '&';
            if (forceLong)
                digits.remove_suffix(1);
            if (const auto number = radixNumber(digits, radix, forceLong))
                return {NumberReading::Status::Number, number->toDouble()};
            return {NumberReading::Status::NotNumber, 0.0};
        }
    }

    const auto decimal = readDecimalText(text, decimalSeparator);
    if (!decimal)
        return {NumberReading::Status::NotNumber, 0.0};
    NumberReading reading = scaledDigits(decimal->digits, decimal->exponent);
    // Only a read number takes the sign; OutOfRange keeps 0 either way.
    if (decimal->negative && reading.status == NumberReading::Status::Number)
        reading.value = -reading.value;
    return reading;
}

double textToNumber(std::string_view text, std::string_view decimalSeparator)
{
    const NumberReading reading = readNumber(text, decimalSeparator);
    switch (reading.status) {
    case NumberReading::Status::Number: return reading.value;
    case NumberReading::Status::OutOfRange: throw EvalFailure{ErrorCode::Overflow};
    default: throw EvalFailure{ErrorCode::TypeMismatch};
    }
}

std::optional<double> decimalLiteral(std::string_view text)
{
    std::string digits;
    std::int64_t exponent = 0;
    std::size_t i = 0;
    bool fraction = false;
    // Each digit after the point lowers the power of ten by one. "12.5e3" gives digits "125" and
    // exponent -1, then +3 makes 2, so the result is 12500.
    for (; i < text.size() && text[i] != 'e' && text[i] != 'E'; ++i) {
        if (text[i] == '.') {
            fraction = true;
        } else {
            digits += text[i];
            if (fraction)
                --exponent;
        }
    }
    if (i < text.size()) {
        // Relies on the lexer's form: an 'e' is followed by an optional sign and digits.
        ++i;
        const bool negative = text[i] == '-';
        if (text[i] == '-' || text[i] == '+')
            ++i;
        std::int64_t written = 0;
        for (; i < text.size(); ++i)
            written = std::min<std::int64_t>(written * 10 + (text[i] - '0'), std::int64_t{1} << 50);
        exponent += negative ? -written : written;
    }
    const NumberReading reading = scaledDigits(digits, exponent);
    if (reading.status != NumberReading::Status::Number)
        return std::nullopt;
    return reading.value;
}

} // namespace kurvo::eval
