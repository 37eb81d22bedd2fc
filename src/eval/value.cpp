/*
 * Implements the variant's out-of-line parts. Assignment keeps the shared text's reference count
 * balanced, and fromString allocates a text block with one reference. The numeric reading and the
 * identity test switch on the subtype tag to pick which union member to read.
 */
#include "eval/value.h"

#include "eval/script_error.h"

#include <cstring>
#include <utility>

namespace kurvo::eval {

Value &Value::operator=(const Value &other) noexcept
{
    // Retaining the source before releasing the old text keeps self-assignment of a String from
    // freeing the text it is about to share.
    other.retain();
    release();
    type_ = other.type_;
    u_ = other.u_;
    return *this;
}

Value &Value::operator=(Value &&other) noexcept
{
    if (this != &other) {
        release();
        type_ = other.type_;
        u_ = other.u_;
        // Marking the source Empty means its destructor releases nothing, so the reference moves
        // without any change to the count.
        other.type_ = ValueType::Empty;
    }
    return *this;
}

Value Value::fromString(std::string text)
{
    Value v(ValueType::String);
    v.u_.s = new SharedText{{1}, std::move(text)};
    return v;
}

void Value::releaseText() noexcept
{
    // The holder that drops the count from 1 to 0 frees the block.
    if (u_.s->references.fetch_sub(1, std::memory_order_acq_rel) == 1)
        delete u_.s;
}

bool Value::isNumeric() const
{
    switch (type_) {
    case ValueType::Boolean:
    case ValueType::Byte:
    case ValueType::Integer:
    case ValueType::Long:
    case ValueType::Single:
    case ValueType::Double: return true;
    default: return false;
    }
}

double Value::toDouble() const
{
    switch (type_) {
    case ValueType::Empty: return 0.0;
    case ValueType::Boolean:
    case ValueType::Byte:
    case ValueType::Integer:
    case ValueType::Long: return u_.i;
    case ValueType::Single: return u_.f;
    case ValueType::Double: return u_.d;
    case ValueType::Null: throw ScriptError(ErrorCode::InvalidUseOfNull, 0);
    default: throw ScriptError(ErrorCode::TypeMismatch, 0);
    }
}

bool Value::identical(const Value &other) const
{
    if (type_ != other.type_)
        return false;
    switch (type_) {
    case ValueType::String: return u_.s->text == other.u_.s->text;
    // Bitwise comparison: 0.0 and -0.0 differ, and a NaN matches a NaN with the same bits.
    case ValueType::Single: return std::memcmp(&u_.f, &other.u_.f, sizeof u_.f) == 0;
    case ValueType::Double: return std::memcmp(&u_.d, &other.u_.d, sizeof u_.d) == 0;
    case ValueType::Empty:
    case ValueType::Null:
    case ValueType::Undefined: return true;
    default: return u_.i == other.u_.i;
    }
}

} // namespace kurvo::eval
