#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace kurvo::eval {

// The Double tier of a program: when every variable it reads holds a Double and every
// step stays finite, only Doubles occur, and the program runs as this accumulator
// code. Anything else sends the run back to the full program, which then gives the
// exact result or error.
enum class FastCode : std::uint8_t {
    LoadVariable, // accumulator = variable (the first operand)
    LoadNumber,
    PushVariable, // push the accumulator, then load
    PushNumber,
    Negate,
    Square,
    AddStack, // accumulator = popped op accumulator
    SubtractStack,
    MultiplyStack,
    DivideStack,
    PowerStack,
    AddVariable, // accumulator = accumulator op variable
    SubtractVariable,
    MultiplyVariable,
    DivideVariable,
    PowerVariable,
    AddNumber, // accumulator = accumulator op number
    SubtractNumber,
    MultiplyNumber,
    DivideNumber,
    PowerNumber,
    NumberSubtract, // accumulator = number op accumulator
    NumberDivide,
    NumberPower,
    Math, // accumulator = function(accumulator)
    // Abs and Sqr, which are single instructions.
    Absolute,
    SquareRoot, // stays last: kFastCodeCount counts up to it
};

inline constexpr std::size_t kFastCodeCount = static_cast<std::size_t>(FastCode::SquareRoot) + 1;

struct FastOp {
    FastCode code;
    union {
        std::uint32_t slot;
        double number;
        double (*math)(double);
    };
};

inline constexpr std::uint32_t kNoSlot = UINT32_MAX;

struct FastProgram {
    std::vector<FastOp> ops;           // empty when the program has no Double tier
    std::uint32_t storeSlot = kNoSlot; // where a statement puts the result
};

// The deepest stack the fast tier runs with; deeper programs have none.
inline constexpr std::size_t kFastStackSize = 32;

// The most samples a block takes at once.
inline constexpr std::size_t kBlockLanes = 256;

} // namespace kurvo::eval
