#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace kurvo::eval {

struct Program;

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
    SquareRoot,
};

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

// The most samples Machine::runBlock takes at once.
inline constexpr std::size_t kBlockLanes = 256;

// The Double tier of a program, or none when it uses more than numbers.
FastProgram fastCodeFor(const Program &program);

} // namespace kurvo::eval
