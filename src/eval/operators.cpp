#include "eval/operators.h"

#include "eval/coercion.h"
#include "eval/script_error.h"
#include "eval/value_text.h"

#include <cfloat>
#include <cmath>
#include <cstddef>
#include <optional>
#include <string>

namespace kurvo::eval {

namespace {

// The type an operand brings into + - *: Boolean counts as Integer, text as Double.
ValueType arithmeticType(const Value &value)
{
    switch (value.type()) {
    case ValueType::Boolean: return ValueType::Integer;
    case ValueType::String: return ValueType::Double;
    default: return value.type();
    }
}

int rank(ValueType type)
{
    switch (type) {
    case ValueType::Byte: return 1;
    case ValueType::Integer: return 2;
    case ValueType::Long: return 3;
    case ValueType::Single: return 4;
    case ValueType::Double: return 5;
    default: return 0;
    }
}

ValueType resultType(ValueType left, ValueType right)
{
    if (left == ValueType::Empty && right == ValueType::Empty)
        return ValueType::Integer;
    if ((left == ValueType::Single && right == ValueType::Long)
        || (left == ValueType::Long && right == ValueType::Single))
        return ValueType::Double;
    return rank(left) >= rank(right) ? left : right;
}

// A whole-number result in the narrowest type from the given one up that holds it.
Value widened(std::int64_t result, ValueType type)
{
    if (type == ValueType::Byte && result >= 0 && result <= 255)
        return Value::fromByte(static_cast<std::uint8_t>(result));
    if (type != ValueType::Long && result >= INT16_MIN && result <= INT16_MAX)
        return Value::fromInteger(static_cast<std::int16_t>(result));
    if (result >= INT32_MIN && result <= INT32_MAX)
        return Value::fromLong(static_cast<std::int32_t>(result));
    return Value::fromDouble(static_cast<double>(result));
}

Value joined(std::string_view left, std::string_view right)
{
    if (left.size() + right.size() > kMaxTextLength)
        throw EvalFailure{ErrorCode::OutOfMemory};
    std::string text;
    text.reserve(left.size() + right.size());
    text.append(left);
    text.append(right);
    return Value::fromString(std::move(text));
}

Value arithmetic(BinaryOp op, const Value &left, const Value &right, std::string_view separator)
{
    if (left.isNull() || right.isNull())
        return Value::null();
    if (op == BinaryOp::Add) {
        if (left.isString() && (right.isString() || right.isEmpty()))
            return right.isString() ? joined(left.asString(), right.asString()) : left;
        if (left.isEmpty() && right.isString())
            return right;
    }
    const ValueType type = resultType(arithmeticType(left), arithmeticType(right));
    if (type == ValueType::Byte || type == ValueType::Integer || type == ValueType::Long) {
        const std::int64_t a = left.isEmpty() ? 0 : left.asLong();
        const std::int64_t b = right.isEmpty() ? 0 : right.asLong();
        const std::int64_t r = op == BinaryOp::Add ? a + b : op == BinaryOp::Subtract ? a - b : a * b;
        return widened(r, type);
    }
    const double a = numberOf(left, separator);
    const double b = numberOf(right, separator);
    const double r = op == BinaryOp::Add ? a + b : op == BinaryOp::Subtract ? a - b : a * b;
    if (type == ValueType::Single && std::fabs(r) <= FLT_MAX)
        return Value::fromSingle(static_cast<float>(r));
    return finiteDouble(r);
}

// A Single divided by, or dividing, a Single, Integer, Byte or Boolean gives a Single.
bool givesSingleQuotient(ValueType left, ValueType right)
{
    auto small = [](ValueType type) {
        return type == ValueType::Single || type == ValueType::Integer || type == ValueType::Byte
            || type == ValueType::Boolean;
    };
    return (left == ValueType::Single || right == ValueType::Single) && small(left) && small(right);
}

Value divide(const Value &left, const Value &right, std::string_view separator)
{
    if (left.isNull() || right.isNull())
        return Value::null();
    const double a = numberOf(left, separator);
    const double b = numberOf(right, separator);
    if (b == 0.0)
        throw EvalFailure{a == 0.0 ? ErrorCode::Overflow : ErrorCode::DivisionByZero};
    const double r = a / b;
    if (givesSingleQuotient(left.type(), right.type()) && std::fabs(r) <= FLT_MAX)
        return Value::fromSingle(static_cast<float>(r));
    return finiteDouble(r);
}

bool isSmallWhole(const Value &value)
{
    switch (value.type()) {
    case ValueType::Empty:
    case ValueType::Boolean:
    case ValueType::Byte:
    case ValueType::Integer: return true;
    default: return false;
    }
}

Value wholeDivision(BinaryOp op, const Value &left, const Value &right, std::string_view separator)
{
    if (left.isNull() || right.isNull())
        return Value::null();
    const std::int64_t a = wholeNumberOf(left, separator);
    const std::int64_t b = wholeNumberOf(right, separator);
    if (b == 0)
        throw EvalFailure{ErrorCode::DivisionByZero};
    const std::int64_t r = op == BinaryOp::IntDivide ? a / b : a % b;
    if (left.type() == ValueType::Byte && right.type() == ValueType::Byte)
        return Value::fromByte(static_cast<std::uint8_t>(r));
    if (isSmallWhole(left) && isSmallWhole(right))
        return widened(r, ValueType::Integer);
    if (r > INT32_MAX)
        throw EvalFailure{ErrorCode::Overflow};
    return Value::fromLong(static_cast<std::int32_t>(r));
}

Value power(const Value &left, const Value &right, std::string_view separator)
{
    if (left.isNull() || right.isNull())
        return Value::null();
    const double base = numberOf(left, separator);
    const double exponent = numberOf(right, separator);
    if ((base == 0.0 && exponent < 0.0) || (base < 0.0 && exponent != std::floor(exponent)))
        throw EvalFailure{ErrorCode::InvalidCall};
    const double r = raised(base, exponent);
    if (std::isnan(r))
        throw EvalFailure{ErrorCode::InvalidCall};
    return finiteDouble(r);
}

Value concatenate(const Value &left, const Value &right, std::string_view separator)
{
    if (left.isNull() && right.isNull())
        return Value::null();
    return joined(left.isNull() ? std::string() : valueToText(left, separator),
                  right.isNull() ? std::string() : valueToText(right, separator));
}

// The subtypes an operand of Not And Or Xor Eqv Imp may have, in the order of the tables.
enum class LogicalKind : std::uint8_t { Empty, Null, Boolean, Byte, Integer, Long, Single, Double };

LogicalKind logicalKind(ValueType type)
{
    switch (type) {
    case ValueType::Empty: return LogicalKind::Empty;
    case ValueType::Null: return LogicalKind::Null;
    case ValueType::Boolean: return LogicalKind::Boolean;
    case ValueType::Byte: return LogicalKind::Byte;
    case ValueType::Integer: return LogicalKind::Integer;
    case ValueType::Long: return LogicalKind::Long;
    case ValueType::Single: return LogicalKind::Single;
    case ValueType::Double: return LogicalKind::Double;
    default: throw EvalFailure{ErrorCode::VariableUndefined};
    }
}

constexpr ValueType Nu = ValueType::Null;
constexpr ValueType Bo = ValueType::Boolean;
constexpr ValueType By = ValueType::Byte;
constexpr ValueType In = ValueType::Integer;
constexpr ValueType Lo = ValueType::Long;

// The subtype of And Or Xor Eqv Imp for each pair of operand subtypes (row: left,
// column: right), in LogicalKind order. Empty enters as the Long 0, Single and Double as
// Longs; text enters as what it reads as: "True" and "False" as that Boolean, a number
// as a Double (so the result is a Long). With one Null operand this is the subtype of
// the result where the other operand decides it; otherwise the result is Null.
constexpr ValueType kBinaryLogicalType[8][8] = {
    //  Empty Null Bool Byte Int Long Sng Dbl
    {Lo, Lo, Lo, Lo, Lo, Lo, Lo, Lo}, // Empty
    {Lo, Nu, Bo, By, In, Lo, Lo, Lo}, // Null
    {Lo, Bo, Bo, In, In, Lo, Lo, Lo}, // Boolean
    {Lo, By, In, By, In, Lo, Lo, Lo}, // Byte
    {Lo, In, In, In, In, Lo, Lo, Lo}, // Integer
    {Lo, Lo, Lo, Lo, Lo, Lo, Lo, Lo}, // Long
    {Lo, Lo, Lo, Lo, Lo, Lo, Lo, Lo}, // Single
    {Lo, Lo, Lo, Lo, Lo, Lo, Lo, Lo}, // Double
};

// The subtype of Not for each operand subtype, text entering as for the table above.
constexpr ValueType kNotType[8] = {Lo, Nu, Bo, By, In, Lo, Lo, Lo};

std::size_t index(LogicalKind kind)
{
    return static_cast<std::size_t>(kind);
}

// An operand of Not And Or Xor Eqv Imp as the tables see it: its kind and its bits
// (numbers rounded to a Long, "Overflow" outside it). Text is "True" or "False", else
// the number it reads as, else "Type mismatch".
struct LogicalOperand {
    LogicalKind kind;
    std::int32_t bits;
};

LogicalOperand logicalOperand(const Value &value, std::string_view separator)
{
    switch (value.type()) {
    case ValueType::Empty:
    case ValueType::Null: return {logicalKind(value.type()), 0};
    case ValueType::Boolean:
    case ValueType::Byte:
    case ValueType::Integer:
    case ValueType::Long: return {logicalKind(value.type()), value.asLong()};
    case ValueType::String:
        if (const std::optional<bool> named = booleanText(value.asString()))
            return {LogicalKind::Boolean, *named ? -1 : 0};
        return {LogicalKind::Double, wholeNumberOf(value, separator)};
    default: return {logicalKind(value.type()), wholeNumberOf(value, separator)};
    }
}

Value logicalValue(ValueType type, std::int32_t bits)
{
    switch (type) {
    case ValueType::Boolean: return Value::fromBoolean(bits != 0);
    case ValueType::Byte: return Value::fromByte(static_cast<std::uint8_t>(bits));
    case ValueType::Integer: return Value::fromInteger(static_cast<std::int16_t>(bits));
    default: return Value::fromLong(bits);
    }
}

std::int32_t combinedBits(BinaryOp op, std::int32_t a, std::int32_t b)
{
    switch (op) {
    case BinaryOp::And: return a & b;
    case BinaryOp::Or: return a | b;
    case BinaryOp::Xor: return a ^ b;
    case BinaryOp::Eqv: return ~(a ^ b);
    default: return ~a | b;
    }
}

// Null is an unknown bit pattern: a result is known only where the other operand
// decides it (as the OLE Automation operators have it: 0 And Null is 0, n Or Null is n
// for any n but 0, n Imp Null is Not n unless that is 0, Null Imp n is n unless n is 0).
// A Byte Imp Null is always Not of the Byte.
Value logicalWithNull(BinaryOp op, bool nullOnLeft, std::int32_t bits, ValueType type)
{
    switch (op) {
    case BinaryOp::And:
        if (bits == 0)
            return logicalValue(type, 0);
        break;
    case BinaryOp::Or:
        if (bits != 0)
            return logicalValue(type, bits);
        break;
    case BinaryOp::Imp:
        if (nullOnLeft && bits != 0)
            return logicalValue(type, bits);
        if (!nullOnLeft && (~bits != 0 || type == ValueType::Byte))
            return logicalValue(type, ~bits);
        break;
    default: break;
    }
    return Value::null();
}

Value logical(BinaryOp op, const Value &left, const Value &right, std::string_view separator)
{
    const LogicalOperand a = logicalOperand(left, separator);
    const LogicalOperand b = logicalOperand(right, separator);
    const ValueType type = kBinaryLogicalType[index(a.kind)][index(b.kind)];
    if (type == ValueType::Null)
        return Value::null();
    if (left.isNull())
        return logicalWithNull(op, true, b.bits, type);
    if (right.isNull())
        return logicalWithNull(op, false, a.bits, type);
    return logicalValue(type, combinedBits(op, a.bits, b.bits));
}

int order(double a, double b)
{
    return a < b ? -1 : a > b ? 1 : 0;
}

int order(std::string_view a, std::string_view b)
{
    const int c = a.compare(b);
    return c < 0 ? -1 : c > 0 ? 1 : 0;
}

// Two numbers in the type OLE Automation compares them in: a Single against any other
// number compares as two Singles (CSng(0.1) = 0.1 holds), everything else as Doubles. A
// number beyond the Single range has no Single and stays a Double.
int numericOrder(const Value &left, const Value &right, std::string_view separator)
{
    const double a = numberOf(left, separator);
    const double b = numberOf(right, separator);
    if ((left.type() == ValueType::Single || right.type() == ValueType::Single) && std::fabs(a) <= FLT_MAX
        && std::fabs(b) <= FLT_MAX)
        return order(static_cast<float>(a), static_cast<float>(b));
    return order(a, b);
}

// A text against a number or Boolean: the rules depend on which side was a literal.
int textAgainstNumber(const Value &text, const Value &number, bool numberIsLiteral, bool textIsLiteral,
                      std::string_view separator)
{
    if (numberIsLiteral)
        return order(textToNumber(text.asString(), separator), numberOf(number, separator));
    if (textIsLiteral)
        return order(text.asString(), valueToText(number, separator));
    return 1;
}

} // namespace

Value negate(const Value &operand, std::string_view separator)
{
    switch (operand.type()) {
    case ValueType::Null: return Value::null();
    case ValueType::Empty: return Value::fromInteger(0);
    case ValueType::Boolean:
    case ValueType::Byte:
    case ValueType::Integer: return widened(-static_cast<std::int64_t>(operand.asLong()), ValueType::Integer);
    case ValueType::Long: return widened(-static_cast<std::int64_t>(operand.asLong()), ValueType::Long);
    case ValueType::Single: return Value::fromSingle(-operand.asSingle());
    default: return Value::fromDouble(-numberOf(operand, separator));
    }
}

Value logicalNot(const Value &operand, std::string_view separator)
{
    const LogicalOperand a = logicalOperand(operand, separator);
    const ValueType type = kNotType[index(a.kind)];
    if (type == ValueType::Null)
        return Value::null();
    return logicalValue(type, ~a.bits);
}

Value binary(BinaryOp op, const Value &left, const Value &right, std::string_view separator)
{
    switch (op) {
    case BinaryOp::Add:
    case BinaryOp::Subtract:
    case BinaryOp::Multiply: return arithmetic(op, left, right, separator);
    case BinaryOp::Divide: return divide(left, right, separator);
    case BinaryOp::IntDivide:
    case BinaryOp::Modulo: return wholeDivision(op, left, right, separator);
    case BinaryOp::Power: return power(left, right, separator);
    case BinaryOp::Concat: return concatenate(left, right, separator);
    default: return logical(op, left, right, separator);
    }
}

Value compare(Comparison op, const Value &left, const Value &right, std::uint8_t literals, std::string_view separator)
{
    if (left.isNull() || right.isNull())
        return Value::null();
    int result;
    if (left.isString() && right.isString())
        result = order(left.asString(), right.asString());
    else if (left.isString())
        result = right.isEmpty()
            ? order(left.asString(), "")
            : textAgainstNumber(left, right, literals & kRightNumberLiteral, literals & kLeftStringLiteral, separator);
    else if (right.isString())
        result = left.isEmpty()
            ? order("", right.asString())
            : -textAgainstNumber(right, left, literals & kLeftNumberLiteral, literals & kRightStringLiteral, separator);
    else
        result = numericOrder(left, right, separator);

    switch (op) {
    case Comparison::Equal: return Value::fromBoolean(result == 0);
    case Comparison::NotEqual: return Value::fromBoolean(result != 0);
    case Comparison::Less: return Value::fromBoolean(result < 0);
    case Comparison::Greater: return Value::fromBoolean(result > 0);
    case Comparison::LessEqual: return Value::fromBoolean(result <= 0);
    default: return Value::fromBoolean(result >= 0);
    }
}

} // namespace kurvo::eval
