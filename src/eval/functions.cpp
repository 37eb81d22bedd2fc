/*
 * Runs the script's built-in functions from one table, kFunctions, which gives each function's
 * name, id, argument bounds, foldable flag and, where there is one, a plain Double routine.
 * findFunction looks a name up by a case-insensitive binary search, and functionInfo indexes the
 * table by Function. A static_assert keeps both orders true. callFunction dispatches on the id,
 * converts arguments with the context's decimal separator and reports failures by throwing
 * EvalFailure.
 */
#include "eval/functions.h"

#include "common/ascii_case.h"
#include "common/decimal_text.h"
#include "eval/coercion.h"
#include "eval/script_error.h"
#include "eval/value_text.h"

#include <algorithm>
#include <array>
#include <cfloat>
#include <cmath>

namespace kurvo::eval {

namespace {

// Each wrapper turns one std math call into a single non-overloaded double(double) function, whose
// address the table's onDouble field and sameKind can hold.
double absolute(double x)
{
    return std::fabs(x);
}
double arcTangent(double x)
{
    return std::atan(x);
}
double cosine(double x)
{
    return std::cos(x);
}
double exponential(double x)
{
    return std::exp(x);
}
double truncated(double x)
{
    return std::trunc(x);
}
double floored(double x)
{
    return std::floor(x);
}
double logarithm(double x)
{
    return std::log(x);
}
double sine(double x)
{
    return std::sin(x);
}
double squareRoot(double x)
{
    return std::sqrt(x);
}
double tangent(double x)
{
    return std::tan(x);
}

// Sorted by name, matching the order of Function.
constexpr std::array<FunctionInfo, 28> kFunctions{{
    {"Abs", Function::Abs, 1, 1, true, absolute},
    {"Atn", Function::Atn, 1, 1, true, arcTangent},
    {"CBool", Function::CBool, 1, 1, true, nullptr},
    {"CByte", Function::CByte, 1, 1, true, nullptr},
    {"CDbl", Function::CDbl, 1, 1, true, nullptr},
    {"CInt", Function::CInt, 1, 1, true, nullptr},
    {"CLng", Function::CLng, 1, 1, true, nullptr},
    {"Cos", Function::Cos, 1, 1, true, cosine},
    {"CSng", Function::CSng, 1, 1, true, nullptr},
    {"CStr", Function::CStr, 1, 1, false, nullptr},
    {"Exp", Function::Exp, 1, 1, true, exponential},
    {"Fix", Function::Fix, 1, 1, true, truncated},
    {"Hex", Function::Hex, 1, 1, false, nullptr},
    {"Int", Function::Int, 1, 1, true, floored},
    {"IsEmpty", Function::IsEmpty, 1, 1, true, nullptr},
    {"IsNull", Function::IsNull, 1, 1, true, nullptr},
    {"IsNumeric", Function::IsNumeric, 1, 1, true, nullptr},
    {"Len", Function::Len, 1, 1, false, nullptr},
    {"Log", Function::Log, 1, 1, true, logarithm},
    {"Oct", Function::Oct, 1, 1, false, nullptr},
    {"Rnd", Function::Rnd, 0, 1, false, nullptr},
    {"Round", Function::Round, 1, 2, true, nullptr},
    {"Sgn", Function::Sgn, 1, 1, true, nullptr},
    {"Sin", Function::Sin, 1, 1, true, sine},
    {"Sqr", Function::Sqr, 1, 1, true, squareRoot},
    {"Tan", Function::Tan, 1, 1, true, tangent},
    {"TypeName", Function::TypeName, 1, 1, false, nullptr},
    {"VarType", Function::VarType, 1, 1, true, nullptr},
}};

// Abs, Int and Fix keep the subtype: Boolean and Empty become Integer, text Double.
Value sameKind(const Value &v, double (*onDouble)(double), std::int64_t (*onWhole)(std::int64_t),
               std::string_view separator)
{
    // Null in gives Null out. Each whole subtype is worked on as a 64-bit integer, so the result
    // can be checked against its range before it is narrowed.
    switch (v.type()) {
    case ValueType::Null: return Value::null();
    case ValueType::Empty: return Value::fromInteger(0);
    case ValueType::Boolean:
    case ValueType::Integer: {
        // Boolean and Integer share this path. Abs(True) reads -1 and gives Integer 1, while
        // Abs(-32768) gives 32768, which no Integer holds, so it becomes a Long.
        const std::int64_t r = onWhole(v.asLong());
        if (r >= INT16_MIN && r <= INT16_MAX)
            return Value::fromInteger(static_cast<std::int16_t>(r));
        return Value::fromLong(static_cast<std::int32_t>(r));
    }
    case ValueType::Byte: return Value::fromByte(static_cast<std::uint8_t>(onWhole(v.asByte())));
    case ValueType::Long: {
        // Only Abs can leave the Long range: Abs(-2147483648) is 2147483648, so the result becomes
        // a Double.
        const std::int64_t r = onWhole(v.asLong());
        if (r >= INT32_MIN && r <= INT32_MAX)
            return Value::fromLong(static_cast<std::int32_t>(r));
        return Value::fromDouble(static_cast<double>(r));
    }
    case ValueType::Single: return Value::fromSingle(static_cast<float>(onDouble(v.asSingle())));
    default: return Value::fromDouble(onDouble(numberOf(v, separator)));
    }
}

std::int64_t wholeAbs(std::int64_t x)
{
    // The argument is 64-bit, so negating the smallest Long or Integer here cannot overflow.
    return x < 0 ? -x : x;
}
std::int64_t wholeSame(std::int64_t x)
{
    return x;
}

Value roundValue(const Value &v, const Value *digits, std::string_view separator)
{
    const double x = numberOf(v, separator);
    const std::int32_t n = digits ? wholeNumberOf(*digits, separator) : 0;
    if (n < 0)
        throw EvalFailure{ErrorCode::InvalidCall};
    // Integer, Long and Boolean are already whole, so they come back unchanged once the digit
    // count has passed its check.
    if (v.type() == ValueType::Integer || v.type() == ValueType::Long || v.type() == ValueType::Boolean)
        return v;
    if (n == 0)
        return Value::fromDouble(roundHalfEven(x));
    // Rounding works on a scaled copy. Round(1.25, 1) scales to 12.5, rounds that with
    // roundHalfEven and divides by 10 again. A product that overflows, as for Round(1e300, 20),
    // returns x unchanged.
    const double scale = std::pow(10.0, n);
    const double scaled = x * scale;
    // Beyond 2^52 every Double is whole: the digits asked for are already there.
    if (!std::isfinite(scaled) || std::fabs(scaled) >= 4503599627370496.0)
        return Value::fromDouble(x);
    return Value::fromDouble(roundHalfEven(scaled) / scale);
}

Value toSingle(const Value &v, std::string_view separator)
{
    const double x = numberOf(v, separator);
    // The largest Double that still rounds to a finite Single.
    constexpr double kLimit = 0x1.ffffffp127;
    if (std::fabs(x) >= kLimit)
        throw EvalFailure{ErrorCode::Overflow};
    // The clamp pins values between FLT_MAX and kLimit to FLT_MAX, so the cast never gives
    // infinity.
    return Value::fromSingle(
        static_cast<float>(std::clamp(x, -static_cast<double>(FLT_MAX), static_cast<double>(FLT_MAX))));
}

Value radixText(const Value &v, int radix, std::string_view separator)
{
    // The digits show the argument's two's-complement bits at its own width. An Integer is cut to
    // 16 bits, so Hex of an Integer -1 is FFFF, while a Long or Boolean -1 gives FFFFFFFF.
    std::uint32_t bits;
    switch (v.type()) {
    case ValueType::Null: return Value::null();
    case ValueType::Empty: bits = 0; break;
    case ValueType::Integer: bits = static_cast<std::uint16_t>(v.asInteger()); break;
    case ValueType::Byte: bits = v.asByte(); break;
    case ValueType::Boolean:
    case ValueType::Long: bits = static_cast<std::uint32_t>(v.asLong()); break;
    default: bits = static_cast<std::uint32_t>(wholeNumberOf(v, separator)); break;
    }
    const char *digits = "0123456789ABCDEF";
    std::string text;
    // Digits are produced lowest first and inserted at the front, and the do-while makes zero give
    // "0". For Hex(255), 255 % 16 is 15, giving F, then 15 gives another F, so the result is "FF".
    do {
        text.insert(text.begin(), digits[bits % static_cast<std::uint32_t>(radix)]);
        bits /= static_cast<std::uint32_t>(radix);
    } while (bits != 0);
    return Value::fromString(std::move(text));
}

// Length as VBScript counts it: UTF-16 code units.
std::int32_t textLength(std::string_view text)
{
    // Every byte that is not a UTF-8 continuation byte starts a character. A lead byte of 0xF0 or
    // above starts a four-byte sequence that UTF-16 stores as a surrogate pair, so it counts
    // twice: "a€" plus one emoji is 1 + 1 + 2 = 4.
    std::int32_t length = 0;
    for (unsigned char c : text) {
        if ((c & 0xC0) != 0x80)
            ++length;
        if (c >= 0xF0)
            ++length;
    }
    return length;
}

const char *typeName(ValueType type)
{
    switch (type) {
    case ValueType::Empty: return "Empty";
    case ValueType::Null: return "Null";
    case ValueType::Integer: return "Integer";
    case ValueType::Long: return "Long";
    case ValueType::Single: return "Single";
    case ValueType::Double: return "Double";
    case ValueType::String: return "String";
    case ValueType::Boolean: return "Boolean";
    case ValueType::Byte: return "Byte";
    default: return "Unknown";
    }
}

constexpr bool inEnumAndNameOrder()
{
    // Every id must equal its index, and every name must sort strictly after the one before it,
    // ignoring case, so a duplicate name also fails the check.
    for (std::size_t i = 0; i < kFunctions.size(); ++i)
        if (static_cast<std::size_t>(kFunctions[i].id) != i
            || (i > 0 && !lessIgnoringAsciiCase(kFunctions[i - 1].name, kFunctions[i].name)))
            return false;
    return true;
}
static_assert(inEnumAndNameOrder(), "functionInfo indexes kFunctions by Function, findFunction searches it by name");

} // namespace

const FunctionInfo *findFunction(std::string_view name)
{
    // Finds the first entry whose name is not less than the wanted one, ignoring case. It is a
    // match only if the wanted name is not less than that entry either, so "SQR" finds Sqr and
    // "Sq" finds nothing.
    const auto found = std::lower_bound(
        kFunctions.begin(), kFunctions.end(), name,
        [](const FunctionInfo &info, std::string_view n) { return lessIgnoringAsciiCase(info.name, n); });
    if (found != kFunctions.end() && !lessIgnoringAsciiCase(name, found->name))
        return &*found;
    return nullptr;
}

const FunctionInfo &functionInfo(Function id)
{
    // A direct index, which the static_assert above keeps correct for every id in the enum.
    return kFunctions[static_cast<std::size_t>(id)];
}

Value callFunction(Function id, const Value *arguments, std::size_t count, CallContext &context)
{
    const std::string_view separator = context.decimalSeparator;
    // Only Rnd allows no argument, so a call with none is Rnd().
    if (count == 0)
        return Value::fromSingle(context.random.next());
    const Value &v = arguments[0];
    switch (id) {
    case Function::Abs: return sameKind(v, absolute, wholeAbs, separator);
    case Function::Int: return sameKind(v, floored, wholeSame, separator);
    case Function::Fix: return sameKind(v, truncated, wholeSame, separator);
    case Function::Atn:
    case Function::Cos:
    case Function::Sin:
    case Function::Tan: return Value::fromDouble(functionInfo(id).onDouble(numberOf(v, separator)));
    case Function::Exp: return finiteDouble(std::exp(numberOf(v, separator)));
    case Function::Log: {
        const double x = numberOf(v, separator);
        if (x <= 0.0)
            throw EvalFailure{ErrorCode::InvalidCall};
        return Value::fromDouble(std::log(x));
    }
    case Function::Sqr: {
        const double x = numberOf(v, separator);
        // Only a value below zero fails; -0 compares equal to 0 and passes.
        if (x < 0.0)
            throw EvalFailure{ErrorCode::InvalidCall};
        return Value::fromDouble(std::sqrt(x));
    }
    case Function::Round: return roundValue(v, count > 1 ? &arguments[1] : nullptr, separator);
    case Function::Sgn: {
        const double x = numberOf(v, separator);
        // The sign is always an Integer of -1, 0 or 1. A NaN compares false both ways and gives 0.
        return Value::fromInteger(static_cast<std::int16_t>(x > 0.0 ? 1 : x < 0.0 ? -1 : 0));
    }
    case Function::Rnd: return Value::fromSingle(context.random.next(numberOf(v, separator)));
    case Function::CBool:
        if (v.type() == ValueType::Boolean)
            return v;
        return Value::fromBoolean(truthOf(v, separator));
    case Function::CByte:
        // True is -1, whose low byte is 255.
        if (v.type() == ValueType::Boolean)
            return Value::fromByte(static_cast<std::uint8_t>(v.asLong()));
        // Anything but a Boolean must fall within 0 to 255 after wholeNumberIn converts it.
        return Value::fromByte(static_cast<std::uint8_t>(wholeNumberIn(v, 0, UINT8_MAX, separator)));
    case Function::CInt:
        return Value::fromInteger(static_cast<std::int16_t>(wholeNumberIn(v, INT16_MIN, INT16_MAX, separator)));
    case Function::CLng: return Value::fromLong(wholeNumberOf(v, separator));
    case Function::CSng: return toSingle(v, separator);
    case Function::CDbl: return Value::fromDouble(numberOf(v, separator));
    case Function::CStr:
        // Null has no text, and text itself is returned as the same Value.
        if (v.isNull())
            throw EvalFailure{ErrorCode::InvalidUseOfNull};
        return v.isString() ? v : Value::fromString(valueToText(v, separator));
    case Function::Hex: return radixText(v, 16, separator);
    case Function::Oct: return radixText(v, 8, separator);
    case Function::IsEmpty: return Value::fromBoolean(v.isEmpty());
    case Function::IsNull: return Value::fromBoolean(v.isNull());
    case Function::IsNumeric:
        // Text is numeric only if it reads as a number with the current separator. Every other
        // subtype except Null, Empty and Boolean included, counts as numeric.
        if (v.isString())
            return Value::fromBoolean(readNumber(v.asString(), separator).status == NumberReading::Status::Number);
        return Value::fromBoolean(!v.isNull());
    case Function::Len:
        // Len of Null is Null. Any other value is measured by the text that valueToText gives it.
        if (v.isNull())
            return Value::null();
        return Value::fromLong(textLength(valueToText(v, separator)));
    case Function::VarType: return Value::fromInteger(static_cast<std::int16_t>(v.type()));
    case Function::TypeName: return Value::fromString(typeName(v.type()));
    }
    return Value();
}

} // namespace kurvo::eval
