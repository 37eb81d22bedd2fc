#pragma once

#include "eval/fast_program.h"
#include "eval/value.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace kurvo::eval {

// The block runner is compiled twice, for any processor of the build's architecture and
// for one with AVX2 (four lanes an instruction instead of two). Both round alike: neither
// fuses a multiply with an add.
enum class BlockVersion : std::uint8_t { Default, Avx2 };

// Whether this processor can run the version; Default always.
bool runsHere(BlockVersion version);

// The fastest version this processor runs, found once.
BlockVersion fastestBlockVersion();

// Runs the Double tier of compiled programs (see FastProgram): one sample at a time, or
// the drawing's loop a block of samples at a time.
class DoubleTier {
public:
    // One run of a program: false, with nothing changed, when the tier does not apply;
    // then the program must run in full.
    bool run(const FastProgram &program, Value *variables, double &result)
    {
        return program.ops.size() <= 2 ? runShort(program, variables, result) : runLong(program, variables, result);
    }

    // Up to count (at most kBlockLanes) samples of the drawing's loop, each op over all
    // the samples before the next op (a first one on v as v is stepped): sample i puts
    // the expression's value in results[i], then runs the step "v = v - number" (or +
    // number). Returns how many samples ran, stopping before the first that would leave
    // the tier, with the variables as run would leave them after that many. 0 when the
    // programs are of another shape or a variable no Double. The version must run on
    // this processor.
    std::size_t runBlock(BlockVersion version, const FastProgram &expression, const FastProgram &step, Value *variables,
                         std::size_t count, double *results);

private:
    // A load and at most one more operation: no loop, no stack.
    static bool runShort(const FastProgram &program, Value *variables, double &result);
    bool runLong(const FastProgram &program, Value *variables, double &result);
    static bool finish(const FastProgram &program, Value *variables, double accumulator, double &result);

    std::array<double, kFastStackSize> stack_;
    // runBlock's lanes: the stepped variable, the accumulator, the guards and the stack;
    // made on its first run.
    std::vector<double> block_;
};

} // namespace kurvo::eval
