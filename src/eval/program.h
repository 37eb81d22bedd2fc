#pragma once

#include "eval/fast_program.h"
#include "eval/value.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace kurvo::eval {

enum class Op : std::uint8_t {
    PushConst, // arg: constant
    LoadVar,   // arg: slot
    Negate,
    Not,
    // Both operands on the stack.
    Add,
    Subtract,
    Multiply,
    Divide,
    Power,
    // The right operand is the variable in slot arg.
    AddVar,
    SubtractVar,
    MultiplyVar,
    DivideVar,
    PowerVar,
    // The other operand is the numeric constant arg; a = 1 when it is the left one.
    AddNumber,
    SubtractNumber,
    MultiplyNumber,
    DivideNumber,
    PowerNumber,
    Binary,   // a: BinaryOp
    Compare,  // a: Comparison, b: LiteralFlags
    CallMath, // a: a Function with a Double shortcut
    Call,     // a: Function, b: argument count
    Pop,
    Fail,  // arg: ErrorCode; stands where the failing call's result would be
    Store, // arg: slot
    Return,
    Halt,
};

struct Instruction {
    Op op;
    std::uint8_t a = 0;
    std::uint16_t b = 0;
    std::uint32_t arg = 0;
};

// Where an instruction came from: errors report the column of offset; a name the
// error involves (a variable, a function) starts at nameOffset.
struct SourcePosition {
    std::uint32_t offset = 0;
    std::uint32_t nameOffset = 0;
};

// A compiled expression or statement. Straight-line code: every instruction runs once.
struct Program {
    std::vector<Instruction> code;
    std::vector<SourcePosition> positions; // one per instruction
    std::vector<Value> constants;
    std::vector<double> numbers;             // the number of each numeric constant
    std::vector<std::uint32_t> declarations; // the slots a Dim declares
    std::vector<std::uint32_t> declarationOffsets;
    std::string source;
    std::size_t stackDepth = 0;
    FastProgram fast;
};

// The deepest the stack gets while the code runs.
std::size_t requiredStackDepth(const std::vector<Instruction> &code);

} // namespace kurvo::eval
