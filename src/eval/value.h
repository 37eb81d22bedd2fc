#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace kurvo::eval {

// The subtypes, numbered as VarType reports them.
enum class ValueType : std::uint8_t {
    Empty = 0,
    Null = 1,
    Integer = 2,
    Long = 3,
    Single = 4,
    Double = 5,
    String = 8,
    Boolean = 11,
    Byte = 17,
    // A variable slot whose name is not defined at the moment; never handed out.
    Undefined = 0xFF,
};

// The longest text a value holds; a longer result is "Out of memory".
inline constexpr std::size_t kMaxTextLength = std::size_t{64} << 20;

// A VBScript variant. Numbers live inline; text is shared and immutable, so a copy
// costs a tag test for numbers and a reference count for text.
class Value {
public:
    Value() noexcept { u_.d = 0; }
    Value(const Value &other) noexcept : type_(other.type_), u_(other.u_) { retain(); }
    Value(Value &&other) noexcept : type_(other.type_), u_(other.u_) { other.type_ = ValueType::Empty; }
    Value &operator=(const Value &other) noexcept;
    Value &operator=(Value &&other) noexcept;
    ~Value() { release(); }

    static Value null() { return Value(ValueType::Null); }
    static Value undefined() { return Value(ValueType::Undefined); }
    static Value fromBoolean(bool b)
    {
        Value v(ValueType::Boolean);
        v.u_.i = b ? -1 : 0;
        return v;
    }
    static Value fromByte(std::uint8_t b)
    {
        Value v(ValueType::Byte);
        v.u_.i = b;
        return v;
    }
    static Value fromInteger(std::int16_t i)
    {
        Value v(ValueType::Integer);
        v.u_.i = i;
        return v;
    }
    static Value fromLong(std::int32_t i)
    {
        Value v(ValueType::Long);
        v.u_.i = i;
        return v;
    }
    static Value fromSingle(float f)
    {
        Value v(ValueType::Single);
        v.u_.f = f;
        return v;
    }
    static Value fromDouble(double d)
    {
        Value v(ValueType::Double);
        v.u_.d = d;
        return v;
    }
    static Value fromString(std::string text);

    ValueType type() const { return type_; }
    bool isEmpty() const { return type_ == ValueType::Empty; }
    bool isNull() const { return type_ == ValueType::Null; }
    bool isString() const { return type_ == ValueType::String; }
    // Boolean, Byte, Integer, Long, Single or Double.
    bool isNumeric() const;

    // The number of a numeric subtype or Empty (0); True is -1. Throws ScriptError
    // "Type mismatch" for text and "Invalid use of Null" for Null.
    double toDouble() const;

    // The payload of the matching subtype; calling one for another subtype is a bug.
    bool asBoolean() const { return u_.i != 0; }
    std::uint8_t asByte() const { return static_cast<std::uint8_t>(u_.i); }
    std::int16_t asInteger() const { return static_cast<std::int16_t>(u_.i); }
    std::int32_t asLong() const { return u_.i; }
    float asSingle() const { return u_.f; }
    double asDouble() const { return u_.d; }
    const std::string &asString() const { return u_.s->text; }

    // Same subtype and same payload (text by content, Doubles by bits).
    bool identical(const Value &other) const;

private:
    friend class DoubleTier;
    friend class Machine;

    struct SharedText {
        std::atomic<std::uint32_t> references;
        std::string text;
    };

    explicit Value(ValueType type) noexcept : type_(type) { u_.d = 0; }
    void retain() const noexcept
    {
        if (type_ == ValueType::String)
            u_.s->references.fetch_add(1, std::memory_order_relaxed);
    }
    void release() noexcept
    {
        if (type_ == ValueType::String)
            releaseText();
    }
    void releaseText() noexcept;

    ValueType type_ = ValueType::Empty;
    union Payload {
        std::int32_t i;
        float f;
        double d;
        SharedText *s;
    } u_;
};

} // namespace kurvo::eval
