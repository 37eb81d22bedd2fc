#pragma once

#include "eval/value.h"

#include <cmath>
#include <cstdint>
#include <string_view>

namespace kurvo::eval {

enum class BinaryOp : std::uint8_t {
    Add,
    Subtract,
    Multiply,
    Divide,
    IntDivide,
    Modulo,
    Power,
    Concat,
    And,
    Or,
    Xor,
    Eqv,
    Imp,
};

enum class Comparison : std::uint8_t { Equal, NotEqual, Less, Greater, LessEqual, GreaterEqual };

// Which operands of a comparison were written as literals; a text compared with a
// number follows them.
enum LiteralFlags : std::uint8_t {
    kLeftNumberLiteral = 1,
    kRightNumberLiteral = 2,
    kLeftStringLiteral = 4,
    kRightStringLiteral = 8,
};

// base ^ exponent on Doubles, before the checks of ^; a square is the product, which
// is what pow gives for it, only sooner.
inline double raised(double base, double exponent)
{
    return exponent == 2.0 ? base * base : std::pow(base, exponent);
}

// The operators on values, failing with EvalFailure.
Value negate(const Value &operand, std::string_view decimalSeparator);
Value logicalNot(const Value &operand, std::string_view decimalSeparator);
Value binary(BinaryOp op, const Value &left, const Value &right, std::string_view decimalSeparator);
Value compare(Comparison op, const Value &left, const Value &right, std::uint8_t literals,
              std::string_view decimalSeparator);

} // namespace kurvo::eval
