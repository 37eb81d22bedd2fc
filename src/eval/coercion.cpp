/*
 * Turns script values into the numbers, whole numbers and truths that operators need, throwing
 * EvalFailure with a language error code when a value cannot serve. wholeNumberOf narrows
 * wholeNumberIn, which range-checks the half-even rounding of numberOf's result; truthOf tries the
 * named Boolean texts before falling back to numberOf.
 */
#include "eval/coercion.h"

#include "common/decimal_text.h"
#include "eval/script_error.h"
#include "eval/value_text.h"

#include <cmath>
#include <optional>

namespace kurvo::eval {

double numberOf(const Value &value, std::string_view decimalSeparator)
{
    switch (value.type()) {
    case ValueType::Empty: return 0.0;
    case ValueType::Boolean:
    case ValueType::Byte:
    case ValueType::Integer:
    case ValueType::Long: return value.asLong();
    case ValueType::Single: return value.asSingle();
    case ValueType::Double: return value.asDouble();
    case ValueType::String: return textToNumber(value.asString(), decimalSeparator);
    case ValueType::Null: throw EvalFailure{ErrorCode::InvalidUseOfNull};
    // Any other type fails as VariableUndefined.
    default: throw EvalFailure{ErrorCode::VariableUndefined};
    }
}

std::int64_t wholeNumberIn(const Value &value, std::int64_t low, std::int64_t high, std::string_view decimalSeparator)
{
    const double rounded = roundHalfEven(numberOf(value, decimalSeparator));
    // Written as a negated range test so that a NaN, which fails both comparisons, also counts as
    // Overflow; 2.5 rounds to 2 and passes for [0, 10].
    if (!(rounded >= static_cast<double>(low) && rounded <= static_cast<double>(high)))
        throw EvalFailure{ErrorCode::Overflow};
    return static_cast<std::int64_t>(rounded);
}

std::int32_t wholeNumberOf(const Value &value, std::string_view decimalSeparator)
{
    return static_cast<std::int32_t>(wholeNumberIn(value, INT32_MIN, INT32_MAX, decimalSeparator));
}

bool truthOf(const Value &value, std::string_view decimalSeparator)
{
    if (value.isString())
        if (const std::optional<bool> named = booleanText(value.asString()))
            return *named;
    return numberOf(value, decimalSeparator) != 0.0;
}

Value finiteDouble(double value)
{
    // Infinities and NaN alike count as Overflow.
    if (!std::isfinite(value))
        throw EvalFailure{ErrorCode::Overflow};
    return Value::fromDouble(value);
}

} // namespace kurvo::eval
