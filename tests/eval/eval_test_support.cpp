/*
 * Turns engine results into short strings so tests can compare them as text. Eval results become
 * "TypeName text", with valueToText given "." as the decimal separator, and a thrown ScriptError
 * becomes "Error N". expectAll runs every row through one shared Engine, so a variable assigned by
 * an earlier row is still set for later rows.
 */
#include "eval_test_support.h"

#include "eval/value_text.h"

#include <gtest/gtest.h>

namespace kurvo::eval::test {

namespace {

// Any type not listed, including one added to ValueType later, prints as "Undefined".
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
    default: return "Undefined";
    }
}

} // namespace

std::string show(const Value &value)
{
    // Empty and Null have no text part, so they show as the type name alone.
    if (value.isEmpty() || value.isNull())
        return typeName(value.type());
    return std::string(typeName(value.type())) + " " + valueToText(value, ".");
}

std::string evaluated(Engine &engine, std::string_view text)
{
    try {
        return show(engine.Eval(text));
    } catch (const ScriptError &error) {
        return "Error " + std::to_string(error.number);
    }
}

void expectAll(std::initializer_list<Case> cases)
{
    Engine engine;
    for (const Case &c : cases)
        EXPECT_EQ(evaluated(engine, c.text), c.expected) << c.text;
}

} // namespace kurvo::eval::test
