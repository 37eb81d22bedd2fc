#pragma once

#include "eval/functions.h"
#include "eval/operators.h"
#include "eval/program.h"
#include "eval/script_error.h"
#include "eval/value.h"

#include <cstddef>
#include <string_view>
#include <vector>

namespace kurvo::eval {

// The full evaluator: runs compiled programs on a stack of values, giving every
// result and error the language gives. Doubles take shortcuts inside it; everything
// else goes through the operators and functions.
class Machine {
public:
    // Makes room for a program's stack; done when it is compiled, never when it runs.
    void reserve(std::size_t depth);

    // The result of an expression (Empty for a statement). Failures throw ScriptError.
    Value run(const Program &program, Value *variables, CallContext &context);

private:
    // Text on the stack that nothing else shares grows in place, so a chain of & or
    // of + on texts costs the length of its result, not its square.
    static bool appendInPlace(BinaryOp op, Value &left, const Value &right, std::string_view separator);

    // After a failure: the stack holds no text any more.
    void clearStack(std::size_t depth);
    [[noreturn]] void fail(const Program &program, std::size_t pc, ErrorCode code);

    std::vector<Value> stack_;
};

} // namespace kurvo::eval
