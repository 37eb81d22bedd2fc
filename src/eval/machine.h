#pragma once

#include "eval/fast_code.h"
#include "eval/functions.h"
#include "eval/operators.h"
#include "eval/program.h"
#include "eval/script_error.h"
#include "eval/value.h"

#include <array>
#include <cstddef>
#include <string_view>
#include <vector>

namespace kurvo::eval {

// Runs compiled programs on a stack of values. Numbers take shortcuts; everything
// else goes through the operators and functions.
class Machine {
public:
    // Makes room for a program's stack; done when it is compiled, never when it runs.
    void reserve(std::size_t depth);

    // The result of an expression (Empty for a statement). Failures throw ScriptError.
    Value run(const Program &program, Value *variables, CallContext &context);

    // Runs a program's Double tier: false, with nothing changed, when it does not
    // apply; then the program must run in full.
    bool runFast(const FastProgram &program, Value *variables, double &result)
    {
        return program.ops.size() <= 2 ? runShort(program, variables, result) : runLong(program, variables, result);
    }

    // Up to count (at most kBlockLanes) samples of the drawing's loop on the Double
    // tier, each op over all the samples before the next op: sample i puts the
    // expression's value in results[i], then runs the step "v = v - number" (or
    // + number). Returns how many samples ran, stopping before the first that would
    // leave the tier, with the variables as runFast would leave them after that
    // many. 0 when the programs are of another shape or a variable no Double.
    std::size_t runBlock(const FastProgram &expression, const FastProgram &step, Value *variables, std::size_t count,
                         double *results);

private:
    // A load and at most one more operation: no loop, no stack.
    static bool runShort(const FastProgram &program, Value *variables, double &result);
    bool runLong(const FastProgram &program, Value *variables, double &result);
    static bool loadFirst(const FastOp &op, const Value *variables, double &accumulator);
    // One operation after the first; false when a variable is no Double or a result
    // is not finite.
    static bool step(const FastOp &op, const Value *variables, double &accumulator, double *&sp);
    static bool finishFast(const FastProgram &program, Value *variables, double accumulator, double &result);

    // Text on the stack that nothing else shares grows in place, so a chain of & or
    // of + on texts costs the length of its result, not its square.
    static bool appendInPlace(BinaryOp op, Value &left, const Value &right, std::string_view separator);

    // After a failure: the stack holds no text any more.
    void clearStack(std::size_t depth);
    [[noreturn]] void fail(const Program &program, std::size_t pc, ErrorCode code);

    std::vector<Value> stack_;
    std::array<double, kFastStackSize> fastStack_;
    // runBlock's lanes: the stepped variable, the accumulator, the guards and the
    // stack; made on its first run.
    std::vector<double> block_;
};

} // namespace kurvo::eval
