#include "eval/double_tier.h"

#include "eval/double_operations.h"
#include "eval/functions.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>

namespace kurvo::eval {

namespace {

__attribute__((always_inline)) inline bool loadFirst(const FastOp &op, const Value *variables, double &accumulator)
{
    if (op.code == FastCode::LoadNumber) {
        accumulator = op.number;
        return true;
    }
    const Value &v = variables[op.slot];
    accumulator = v.asDouble();
    return v.type() == ValueType::Double;
}

// One operation after the first; false when a variable is no Double or a result is
// not finite.
__attribute__((always_inline)) inline bool step(const FastOp &op, const Value *variables, double &accumulator,
                                                double *&sp)
{
    auto variable = [&](double &number) __attribute__((always_inline))
    {
        const Value &v = variables[op.slot];
        number = v.asDouble();
        return v.type() == ValueType::Double;
    };
    double operand;
    switch (op.code) {
    case FastCode::PushVariable: *sp++ = accumulator; return variable(accumulator);
    case FastCode::PushNumber:
        *sp++ = accumulator;
        accumulator = op.number;
        return true;
    case FastCode::Negate: accumulator = -accumulator; return true;
    case FastCode::Square: accumulator *= accumulator; break;
    case FastCode::AddStack: accumulator = *--sp + accumulator; break;
    case FastCode::SubtractStack: accumulator = *--sp - accumulator; break;
    case FastCode::MultiplyStack: accumulator = *--sp * accumulator; break;
    case FastCode::DivideStack: accumulator = *--sp / accumulator; break;
    case FastCode::PowerStack: accumulator = raised(*--sp, accumulator); break;
    case FastCode::AddVariable:
        if (!variable(operand))
            return false;
        accumulator += operand;
        break;
    case FastCode::SubtractVariable:
        if (!variable(operand))
            return false;
        accumulator -= operand;
        break;
    case FastCode::MultiplyVariable:
        if (!variable(operand))
            return false;
        accumulator *= operand;
        break;
    case FastCode::DivideVariable:
        if (!variable(operand))
            return false;
        accumulator /= operand;
        break;
    case FastCode::PowerVariable:
        if (!variable(operand))
            return false;
        accumulator = raised(accumulator, operand);
        break;
    case FastCode::AddNumber: accumulator += op.number; break;
    case FastCode::SubtractNumber: accumulator -= op.number; break;
    case FastCode::MultiplyNumber: accumulator *= op.number; break;
    case FastCode::DivideNumber: accumulator /= op.number; break;
    case FastCode::PowerNumber: accumulator = raised(accumulator, op.number); break;
    case FastCode::NumberSubtract: accumulator = op.number - accumulator; break;
    case FastCode::NumberDivide: accumulator = op.number / accumulator; break;
    case FastCode::NumberPower: accumulator = raised(op.number, accumulator); break;
    case FastCode::Math: accumulator = op.math(accumulator); break;
    case FastCode::Absolute: accumulator = std::fabs(accumulator); break;
    case FastCode::SquareRoot: accumulator = std::sqrt(accumulator); break;
    default: __builtin_unreachable();
    }
    return std::isfinite(accumulator);
}

} // namespace

// A statement's result replaces the variable unless it holds text, whose release the
// full program does.
__attribute__((always_inline)) inline bool DoubleTier::finish(const FastProgram &program, Value *variables,
                                                              double accumulator, double &result)
{
    if (program.storeSlot != kNoSlot) {
        Value &target = variables[program.storeSlot];
        if (target.type_ == ValueType::String)
            return false;
        target.type_ = ValueType::Double;
        target.u_.d = accumulator;
    }
    result = accumulator;
    return true;
}

bool DoubleTier::runShort(const FastProgram &program, Value *variables, double &result)
{
    const FastOp *const op = program.ops.data();
    double accumulator;
    double *unusedStack = nullptr;
    if (!loadFirst(op[0], variables, accumulator))
        return false;
    if (program.ops.size() == 2 && !step(op[1], variables, accumulator, unusedStack))
        return false;
    return finish(program, variables, accumulator, result);
}

bool DoubleTier::runLong(const FastProgram &program, Value *variables, double &result)
{
    double *sp = stack_.data();
    const FastOp *op = program.ops.data();
    const FastOp *const end = op + program.ops.size();
    double accumulator;
    if (!loadFirst(*op, variables, accumulator))
        return false;
    for (++op; op != end; ++op)
        if (!step(*op, variables, accumulator, sp))
            return false;
    return finish(program, variables, accumulator, result);
}

namespace {

// The vectorizer takes the lanes a group at a time, with no remainder to handle.
constexpr std::size_t kLaneGroup = 8;
// The stepped variable's lanes: one more than the lanes, for its value after the last.
constexpr std::size_t kSteppedSize = kBlockLanes + kLaneGroup;
// The stepped variable, the guards, and the accumulator's lanes at each depth of the stack.
constexpr std::size_t kBlockMemory = kSteppedSize + (kFastStackSize + 2) * kBlockLanes;

// A result goes to the lanes of its depth, which may be those of an operand: each lane
// is read before it is written, so the lanes may overlap exactly.
template <class Apply>
__attribute__((always_inline)) inline void eachLane(double *to, const double *from, std::size_t width, Apply apply)
{
    for (std::size_t group = 0; group < width; group += kLaneGroup)
#pragma GCC ivdep
        for (std::size_t j = 0; j < kLaneGroup; ++j)
            to[group + j] = apply(from[group + j]);
}

template <class Apply>
__attribute__((always_inline)) inline void eachLaneWith(double *to, const double *left, const double *right,
                                                        std::size_t width, Apply apply)
{
    for (std::size_t group = 0; group < width; group += kLaneGroup)
#pragma GCC ivdep
        for (std::size_t j = 0; j < kLaneGroup; ++j)
            to[group + j] = apply(left[group + j], right[group + j]);
}

__attribute__((always_inline)) inline void fillLanes(double *__restrict to, double value, std::size_t width)
{
    for (std::size_t group = 0; group < width; group += kLaneGroup)
        for (std::size_t j = 0; j < kLaneGroup; ++j)
            to[group + j] = value;
}

// A lane's guard becomes NaN when one of its values is not finite, and stays NaN. The
// first values checked set the guards, which until then are all 0.
__attribute__((always_inline)) inline void guard(const double *__restrict values, double *__restrict guards,
                                                 std::size_t width, bool &guarded)
{
    if (guarded) {
        for (std::size_t group = 0; group < width; group += kLaneGroup)
            for (std::size_t j = 0; j < kLaneGroup; ++j)
                guards[group + j] += values[group + j] - values[group + j];
    } else {
        for (std::size_t group = 0; group < width; group += kLaneGroup)
            for (std::size_t j = 0; j < kLaneGroup; ++j)
                guards[group + j] = values[group + j] - values[group + j];
        guarded = true;
    }
}

// The first lane whose guard is NaN, or count.
__attribute__((always_inline)) inline std::size_t firstGuarded(const double *guards, std::size_t count)
{
    std::size_t group = 0;
    for (;; group += kLaneGroup) {
        if (group >= count)
            return count;
        double sum = 0.0;
        for (std::size_t j = 0; j < kLaneGroup; ++j)
            sum += guards[group + j];
        if (sum != 0.0)
            break;
    }
    std::size_t lane = group;
    while (lane < count && guards[lane] == 0.0)
        ++lane;
    return lane;
}

bool readsVariable(FastCode code)
{
    switch (code) {
    case FastCode::LoadVariable:
    case FastCode::PushVariable:
    case FastCode::AddVariable:
    case FastCode::SubtractVariable:
    case FastCode::MultiplyVariable:
    case FastCode::DivideVariable:
    case FastCode::PowerVariable: return true;
    default: return false;
    }
}

// Whether an operation can give a finite result for an accumulator that is not
// finite (1 / Inf, Atn(Inf), Exp(-Inf), NaN ^ 0, ...). Every other one keeps it infinite
// or NaN; of the functions, Sin, Cos and Tan of an infinity are NaN, Log's is infinite or
// NaN, and Int and Fix keep it.
bool absorbsAccumulator(const FastOp &op)
{
    switch (op.code) {
    case FastCode::DivideStack:
    case FastCode::PowerStack:
    case FastCode::NumberDivide:
    case FastCode::PowerVariable:
    case FastCode::PowerNumber:
    case FastCode::NumberPower: return true;
    case FastCode::Math:
        for (Function keeping :
             {Function::Sin, Function::Cos, Function::Tan, Function::Log, Function::Int, Function::Fix})
            if (op.math == functionInfo(keeping).onDouble)
                return false;
        return true;
    default: return false;
    }
}

// A block the versions run: the checks that it is one are done, and every variable the
// expression reads other than the stepped one holds a Double.
struct Block {
    const FastProgram &expression;
    const Value *variables;
    std::uint32_t slot; // the stepped variable
    double start;       // its value before the first sample
    double addend;      // what the step adds to it
    std::size_t count;
    double *results;
    double *memory; // kBlockMemory doubles
};

// Whether the expression's second operation runs inside the loop that steps x, as a
// function of the first's value, x.
bool fusesWithStep(const FastOp &op)
{
    switch (op.code) {
    case FastCode::Square:
    case FastCode::AddVariable:
    case FastCode::SubtractVariable:
    case FastCode::MultiplyVariable:
    case FastCode::DivideVariable:
    case FastCode::AddNumber:
    case FastCode::SubtractNumber:
    case FastCode::MultiplyNumber:
    case FastCode::DivideNumber:
    case FastCode::NumberSubtract:
    case FastCode::NumberDivide:
    case FastCode::Math:
    case FastCode::Absolute:
    case FastCode::SquareRoot: return true;
    default: return false;
    }
}

// Whether every value is finite. A double is not when the bits of its exponent are all
// ones; then, and only then, adding one to the exponent carries into the sign's bit. The
// bits of the lanes are or-ed together, a group at a time.
__attribute__((always_inline)) inline bool allFinite(const double *values, std::size_t count)
{
    constexpr std::uint64_t exponent = 0x7ff0000000000000;
    constexpr std::uint64_t exponentOne = 0x0010000000000000;
    std::array<std::uint64_t, kLaneGroup> carries{};
    std::size_t i = 0;
    for (; i + kLaneGroup <= count; i += kLaneGroup)
        for (std::size_t j = 0; j < kLaneGroup; ++j)
            carries[j] |= (std::bit_cast<std::uint64_t>(values[i + j]) & exponent) + exponentOne;
    std::uint64_t carry = 0;
    for (; i < count; ++i)
        carry |= (std::bit_cast<std::uint64_t>(values[i]) & exponent) + exponentOne;
    for (const std::uint64_t part : carries)
        carry |= part;
    return (carry >> 63) == 0;
}

// Steps x over the lanes: x[i] is sample i's, x[width] the value after the last. x is
// stepped one addition after another, as the samples would step it, and that chain of
// additions leaves the processor time for another operation on each lane: to[i] is
// apply(x[i]). Whether every result is finite, found after the chain, a group of lanes at
// a time.
template <class Apply>
__attribute__((always_inline)) inline bool stepWith(double *x, double *to, std::size_t width, double start,
                                                    double addend, Apply apply)
{
    double value = start;
    for (std::size_t i = 0; i < width; ++i) {
        x[i] = value;
        to[i] = apply(value);
        value += addend;
    }
    x[width] = value;
    return allFinite(to, width);
}

// A row that is one operation on x (x * x, 2 * x, Sin(x)) is all stepping: its results go
// straight to the caller's and x stays in a register. Beside the chain of additions, each
// result times zero, a zero when it is finite and NaN else, is or-ed into the bits that
// tell whether all were. When one was not, or an x the steps gave (an x that is not finite
// stays so, so the last tells), the samples are gone through again as the guards would:
// sample i leaves the tier when its result or the x its step gives is not finite.
template <class Apply>
__attribute__((always_inline)) inline std::size_t stepInto(const Block &block, double &next, Apply apply)
{
    double *const results = block.results;
    const std::size_t count = block.count;
    const double addend = block.addend;
    double value = block.start;
    std::uint64_t bits = 0;
#pragma GCC unroll 4
    for (std::size_t i = 0; i < count; ++i) {
        const double result = apply(value);
        results[i] = result;
        bits |= std::bit_cast<std::uint64_t>(result * 0.0);
        value += addend;
    }
    // Only a zero's sign may be among the bits.
    if (std::isfinite(value) && (bits << 1) == 0) {
        next = value;
        return count;
    }
    value = block.start;
    std::size_t ran = 0;
    while (ran < count && std::isfinite(results[ran]) && std::isfinite(value + addend)) {
        value += addend;
        ++ran;
    }
    next = value;
    return ran;
}

// Calls run with the operation `op`, which fusesWithStep, as a function of x.
template <class Run>
__attribute__((always_inline)) inline auto withFusedOperation(const Block &block, const FastOp &op, Run run)
{
    auto withOperand = [&](auto apply) __attribute__((always_inline))
    {
        if (op.slot == block.slot)
            return run([apply](double a) { return apply(a, a); });
        const double v = block.variables[op.slot].asDouble();
        return run([apply, v](double a) { return apply(a, v); });
    };
    auto withNumber = [&](auto apply) __attribute__((always_inline))
    {
        const double k = op.number;
        return run([apply, k](double a) { return apply(a, k); });
    };
    auto numberWith = [&](auto apply) __attribute__((always_inline))
    {
        const double k = op.number;
        return run([apply, k](double a) { return apply(k, a); });
    };
    switch (op.code) {
    case FastCode::Square: return run([](double a) { return a * a; });
    case FastCode::AddVariable: return withOperand(Plus{});
    case FastCode::SubtractVariable: return withOperand(Minus{});
    case FastCode::MultiplyVariable: return withOperand(Times{});
    case FastCode::DivideVariable: return withOperand(Over{});
    case FastCode::AddNumber: return withNumber(Plus{});
    case FastCode::SubtractNumber: return withNumber(Minus{});
    case FastCode::MultiplyNumber: return withNumber(Times{});
    case FastCode::DivideNumber: return withNumber(Over{});
    case FastCode::NumberSubtract: return numberWith(Minus{});
    case FastCode::NumberDivide: return numberWith(Over{});
    case FastCode::Math: {
        double (*const math)(double) = op.math;
        return run([math](double a) { return math(a); });
    }
    case FastCode::Absolute: return run([](double a) { return std::fabs(a); });
    case FastCode::SquareRoot: return run([](double a) { return std::sqrt(a); });
    default: __builtin_unreachable();
    }
}

// The samples that stay in the tier, and in next the stepped variable after them.
__attribute__((always_inline)) inline std::size_t runLanes(const Block &block, double &next)
{
    const std::uint32_t slot = block.slot;
    const Value *const variables = block.variables;
    double *const x = block.memory;
    double *const guards = x + kSteppedSize;
    // A value stays in the lanes where it was made: the accumulator's lanes at depth d
    // are lanes + d * kBlockLanes, a value pushed stays there, and a loaded x stays in x.
    double *const lanes = guards + kBlockLanes;
    const double *accumulator = x;
    std::array<const double *, kFastStackSize> stack;
    std::size_t depth = 0;
    auto target = [&]() __attribute__((always_inline))
    {
        return lanes + depth * kBlockLanes;
    };
    // Whether the accumulator, and each value on the stack, is a result not checked yet.
    bool unchecked = false;
    std::array<bool, kFastStackSize> stackUnchecked;
    // Whether any guard is set; until then every lane's is 0.
    bool guarded = false;

    // Lanes past count, up to a whole group, run on values that are never used.
    const std::size_t width = (block.count + kLaneGroup - 1) / kLaneGroup * kLaneGroup;
    const FastOp *op = block.expression.ops.data();
    const FastOp *const end = op + block.expression.ops.size();
    if (end - op >= 2 && op[0].code == FastCode::LoadVariable && op[0].slot == slot && fusesWithStep(op[1])) {
        if (end - op == 2)
            return withFusedOperation(
                block, op[1], [&](auto apply) __attribute__((always_inline)) { return stepInto(block, next, apply); });
        // The first two operations, the load of x and one on it, run as x is stepped.
        // All results finite, they are checked; else the guards check them lane by lane.
        double *const to = target();
        const double start = block.start;
        const double addend = block.addend;
        unchecked = !withFusedOperation(
            block, op[1], [&](auto apply) __attribute__((always_inline)) {
                return stepWith(x, to, width, start, addend, apply);
            });
        accumulator = to;
        op += 2;
    } else {
        x[0] = block.start;
        for (std::size_t i = 0; i < width; ++i)
            x[i + 1] = x[i] + block.addend;
    }
    // Guard rule 1: sample i's step gives x[i + 1]. When that is not finite, the step
    // leaves the tier (and fails in full), so sample i is not the block's. Adding the same
    // number to a value that is not finite never gives a finite one: the last x tells.
    if (!std::isfinite(x[width]))
        guard(x + 1, guards, width, guarded);

    auto load = [&](std::uint32_t from) __attribute__((always_inline))
    {
        if (from == slot) {
            accumulator = x;
        } else {
            fillLanes(target(), variables[from].asDouble(), width);
            accumulator = target();
        }
    };
    auto loadNumber = [&](double k) __attribute__((always_inline))
    {
        fillLanes(target(), k, width);
        accumulator = target();
    };
    auto push = [&]() __attribute__((always_inline))
    {
        stack[depth] = accumulator;
        stackUnchecked[depth++] = unchecked;
    };
    auto apply = [&](auto operation) __attribute__((always_inline))
    {
        eachLane(target(), accumulator, width, operation);
        accumulator = target();
    };
    auto withStack = [&](auto operation) __attribute__((always_inline))
    {
        --depth;
        eachLaneWith(target(), stack[depth], accumulator, width, operation);
        accumulator = target();
    };
    auto withVariable = [&](std::uint32_t from, auto operation) __attribute__((always_inline))
    {
        if (from == slot) {
            eachLaneWith(target(), accumulator, x, width, operation);
            accumulator = target();
        } else {
            const double v = variables[from].asDouble();
            apply([operation, v](double a) { return operation(a, v); });
        }
    };
    auto withNumber = [&](double k, auto operation) __attribute__((always_inline))
    {
        apply([operation, k](double a) { return operation(a, k); });
    };
    auto numberWith = [&](double k, auto operation) __attribute__((always_inline))
    {
        apply([operation, k](double a) { return operation(k, a); });
    };

    for (; op != end; ++op) {
        // Guard rule 2: run leaves the tier at the first result that is not finite. A
        // result that is not finite stays so through every operation but those that
        // absorb it, so the accumulator is checked only before one of those.
        if (unchecked && absorbsAccumulator(*op)) {
            guard(accumulator, guards, width, guarded);
            unchecked = false;
        }
        // Guard rule 3: a power absorbs a base that is not finite too (Inf ^ 0 is 1).
        // For PowerStack the base waits on the stack, so it is checked there.
        if (op->code == FastCode::PowerStack && stackUnchecked[depth - 1])
            guard(stack[depth - 1], guards, width, guarded);
        switch (op->code) {
        case FastCode::LoadVariable: load(op->slot); break;
        case FastCode::LoadNumber: loadNumber(op->number); break;
        case FastCode::PushVariable:
            push();
            load(op->slot);
            break;
        case FastCode::PushNumber:
            push();
            loadNumber(op->number);
            break;
        case FastCode::Negate: apply([](double a) { return -a; }); break;
        case FastCode::Square: apply([](double a) { return a * a; }); break;
        case FastCode::AddStack: withStack(Plus{}); break;
        case FastCode::SubtractStack: withStack(Minus{}); break;
        case FastCode::MultiplyStack: withStack(Times{}); break;
        case FastCode::DivideStack: withStack(Over{}); break;
        case FastCode::PowerStack: withStack(Raised{}); break;
        case FastCode::AddVariable: withVariable(op->slot, Plus{}); break;
        case FastCode::SubtractVariable: withVariable(op->slot, Minus{}); break;
        case FastCode::MultiplyVariable: withVariable(op->slot, Times{}); break;
        case FastCode::DivideVariable: withVariable(op->slot, Over{}); break;
        case FastCode::PowerVariable: withVariable(op->slot, Raised{}); break;
        case FastCode::AddNumber: withNumber(op->number, Plus{}); break;
        case FastCode::SubtractNumber: withNumber(op->number, Minus{}); break;
        case FastCode::MultiplyNumber: withNumber(op->number, Times{}); break;
        case FastCode::DivideNumber: withNumber(op->number, Over{}); break;
        case FastCode::PowerNumber: withNumber(op->number, Raised{}); break;
        case FastCode::NumberSubtract: numberWith(op->number, Minus{}); break;
        case FastCode::NumberDivide: numberWith(op->number, Over{}); break;
        case FastCode::NumberPower: numberWith(op->number, Raised{}); break;
        case FastCode::Math: {
            double (*const math)(double) = op->math;
            apply([math](double a) { return math(a); });
            break;
        }
        case FastCode::Absolute: apply([](double a) { return std::fabs(a); }); break;
        case FastCode::SquareRoot: apply([](double a) { return std::sqrt(a); }); break;
        default: __builtin_unreachable();
        }
        // Guard rule 4: loaded values are not results, and run does not check them
        // either; a negation keeps a value finite or not, so it changes nothing to check.
        switch (op->code) {
        case FastCode::LoadVariable:
        case FastCode::LoadNumber:
        case FastCode::PushVariable:
        case FastCode::PushNumber: unchecked = false; break;
        case FastCode::Negate: break;
        default: unchecked = true; break;
        }
    }
    // Guard rule 5: the final value is a result like any other.
    if (unchecked)
        guard(accumulator, guards, width, guarded);

    const std::size_t ran = guarded ? firstGuarded(guards, block.count) : block.count;
    std::copy_n(accumulator, ran, block.results);
    next = x[ran];
    return ran;
}

// The two versions: the same code, compiled for two targets.
std::size_t runLanesDefault(const Block &block, double &next)
{
    return runLanes(block, next);
}

#if defined(__x86_64__) && defined(__GNUC__)
__attribute__((target("avx2"))) std::size_t runLanesAvx2(const Block &block, double &next)
{
    return runLanes(block, next);
}
#endif

} // namespace

bool runsHere(BlockVersion version)
{
#if defined(__x86_64__) && defined(__GNUC__)
    if (version == BlockVersion::Avx2) {
        __builtin_cpu_init();
        return __builtin_cpu_supports("avx2");
    }
#endif
    return version == BlockVersion::Default;
}

BlockVersion fastestBlockVersion()
{
    static const BlockVersion fastest = runsHere(BlockVersion::Avx2) ? BlockVersion::Avx2 : BlockVersion::Default;
    return fastest;
}

std::size_t DoubleTier::runBlock([[maybe_unused]] BlockVersion version, const FastProgram &expression,
                                 const FastProgram &step, Value *variables, std::size_t count, double *results)
{
    // The expression must have a Double tier and be no statement: a block stores
    // nothing but the stepped variable.
    if (count == 0 || expression.ops.empty() || expression.storeSlot != kNoSlot)
        return 0;
    // The step's shape: load v, add or subtract a number, store into v. Subtracting
    // is adding the negated number, bit for bit.
    const std::uint32_t slot = step.storeSlot;
    if (step.ops.size() != 2 || step.ops[0].code != FastCode::LoadVariable || step.ops[0].slot != slot)
        return 0;
    const FastOp &change = step.ops[1];
    if (change.code != FastCode::SubtractNumber && change.code != FastCode::AddNumber)
        return 0;
    // v must hold a Double already; the step keeps it one while its results are finite.
    Value &stepped = variables[slot];
    if (stepped.type_ != ValueType::Double)
        return 0;
    // Every other variable keeps its value over the block, so its type is the same in
    // every lane: all must hold Doubles.
    for (const FastOp &op : expression.ops)
        if (readsVariable(op.code) && op.slot != slot && variables[op.slot].type_ != ValueType::Double)
            return 0;

    if (block_.empty())
        block_.resize(kBlockMemory);
    const Block block{expression,
                      variables,
                      slot,
                      stepped.u_.d,
                      change.code == FastCode::SubtractNumber ? -change.number : change.number,
                      count,
                      results,
                      block_.data()};
    double next;
#if defined(__x86_64__) && defined(__GNUC__)
    const std::size_t ran = version == BlockVersion::Avx2 ? runLanesAvx2(block, next) : runLanesDefault(block, next);
#else
    const std::size_t ran = runLanesDefault(block, next);
#endif
    stepped.u_.d = next;
    return ran;
}

} // namespace kurvo::eval
