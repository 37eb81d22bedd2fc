#pragma once

#include "eval/random_generator.h"
#include "eval/value.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace kurvo::eval {

enum class Function : std::uint8_t {
    Abs,
    Atn,
    CBool,
    CByte,
    CDbl,
    CInt,
    CLng,
    Cos,
    CSng,
    CStr,
    Exp,
    Fix,
    Hex,
    Int,
    IsEmpty,
    IsNull,
    IsNumeric,
    Len,
    Log,
    Oct,
    Rnd,
    Round,
    Sgn,
    Sin,
    Sqr,
    Tan,
    TypeName,
    VarType,
};

struct FunctionInfo {
    std::string_view name;
    Function id;
    std::uint8_t minArguments;
    std::uint8_t maxArguments;
    // Same result for the same non-text arguments, whatever the engine's state.
    bool foldable;
    // For a Double argument whose result is finite, this gives the function's Double.
    double (*onDouble)(double);
};

// The function of that name (any case), or nullptr.
const FunctionInfo *findFunction(std::string_view name);
const FunctionInfo &functionInfo(Function id);

// What a function's call needs from the engine.
struct CallContext {
    std::string decimalSeparator = ".";
    RandomGenerator random;
};

// Calls a function with a valid number of arguments; fails with EvalFailure.
Value callFunction(Function id, const Value *arguments, std::size_t count, CallContext &context);

} // namespace kurvo::eval
