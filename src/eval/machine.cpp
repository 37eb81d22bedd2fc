#include "eval/machine.h"

#include "eval/lexer.h"
#include "eval/operators.h"
#include "eval/script_error.h"
#include "eval/value_text.h"

#include <algorithm>
#include <cmath>
#include <new>
#include <stdexcept>
#include <string_view>

namespace kurvo::eval {

namespace {

struct Plus {
    double operator()(double a, double b) const { return a + b; }
};
struct Minus {
    double operator()(double a, double b) const { return a - b; }
};
struct Times {
    double operator()(double a, double b) const { return a * b; }
};
struct Over {
    double operator()(double a, double b) const { return a / b; }
};
struct Raised {
    double operator()(double a, double b) const { return raised(a, b); }
};

bool holds(Comparison op, double a, double b)
{
    switch (op) {
    case Comparison::Equal: return a == b;
    case Comparison::NotEqual: return a != b;
    case Comparison::Less: return a < b;
    case Comparison::Greater: return a > b;
    case Comparison::LessEqual: return a <= b;
    default: return a >= b;
    }
}

} // namespace

__attribute__((always_inline)) inline bool Machine::step(const FastOp &op, const Value *variables, double &accumulator,
                                                         double *&sp)
{
    auto variable = [&](double &number) __attribute__((always_inline))
    {
        const Value &v = variables[op.slot];
        number = v.u_.d;
        return v.type_ == ValueType::Double;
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

__attribute__((always_inline)) inline bool Machine::loadFirst(const FastOp &op, const Value *variables,
                                                              double &accumulator)
{
    if (op.code == FastCode::LoadNumber) {
        accumulator = op.number;
        return true;
    }
    const Value &v = variables[op.slot];
    accumulator = v.u_.d;
    return v.type_ == ValueType::Double;
}

__attribute__((always_inline)) inline bool Machine::finishFast(const FastProgram &program, Value *variables,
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

bool Machine::runShort(const FastProgram &program, Value *variables, double &result)
{
    const FastOp *const op = program.ops.data();
    double accumulator;
    double *unusedStack = nullptr;
    if (!loadFirst(op[0], variables, accumulator))
        return false;
    if (program.ops.size() == 2 && !step(op[1], variables, accumulator, unusedStack))
        return false;
    return finishFast(program, variables, accumulator, result);
}

bool Machine::runLong(const FastProgram &program, Value *variables, double &result)
{
    double *sp = fastStack_.data();
    const FastOp *op = program.ops.data();
    const FastOp *const end = op + program.ops.size();
    double accumulator;
    if (!loadFirst(*op, variables, accumulator))
        return false;
    for (++op; op != end; ++op)
        if (!step(*op, variables, accumulator, sp))
            return false;
    return finishFast(program, variables, accumulator, result);
}

namespace {

// The vectorizer takes the lanes a group at a time, with no remainder to handle.
constexpr std::size_t kLaneGroup = 8;

// Blocks are vector loops: with AVX2, where the processor has it, they take four lanes
// an instruction instead of two. Both versions round alike, neither fusing a multiply
// with an add.
#if defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__)
#define KURVO_VECTOR_CLONES __attribute__((target_clones("avx2", "default")))
#else
#define KURVO_VECTOR_CLONES
#endif

template <class Apply>
__attribute__((always_inline)) inline void eachLane(double *__restrict accumulator, std::size_t width, Apply apply)
{
    for (std::size_t group = 0; group < width; group += kLaneGroup)
        for (std::size_t j = 0; j < kLaneGroup; ++j)
            accumulator[group + j] = apply(accumulator[group + j]);
}

template <class Apply>
__attribute__((always_inline)) inline void
eachLaneWith(double *__restrict accumulator, const double *__restrict operands, std::size_t width, Apply apply)
{
    for (std::size_t group = 0; group < width; group += kLaneGroup)
        for (std::size_t j = 0; j < kLaneGroup; ++j)
            accumulator[group + j] = apply(accumulator[group + j], operands[group + j]);
}

// A lane's guard becomes NaN when one of its values is not finite, and stays NaN.
__attribute__((always_inline)) inline void guard(const double *__restrict values, double *__restrict guards,
                                                 std::size_t width)
{
    for (std::size_t group = 0; group < width; group += kLaneGroup)
        for (std::size_t j = 0; j < kLaneGroup; ++j)
            guards[group + j] += values[group + j] - values[group + j];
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
// finite (1 / Inf, Atn(Inf), NaN ^ 0, ...). Every other one keeps it infinite or NaN.
bool absorbsAccumulator(FastCode code)
{
    switch (code) {
    case FastCode::DivideStack:
    case FastCode::PowerStack:
    case FastCode::NumberDivide:
    case FastCode::PowerVariable:
    case FastCode::PowerNumber:
    case FastCode::NumberPower:
    case FastCode::Math: return true;
    default: return false;
    }
}

} // namespace

// runFast leaves the tier at the first result that is not finite. The block checks
// fewer values for the same answer: a result that is not finite stays so through
// every operation but those that absorb it, so checking what enters those and the
// final value finds every lane runFast would leave. Loaded values are not results
// and runFast does not check them either.
KURVO_VECTOR_CLONES std::size_t Machine::runBlock(const FastProgram &expression, const FastProgram &step,
                                                  Value *variables, std::size_t count, double *results)
{
    // The step's shape: load v, add or subtract a number, store into v. Subtracting
    // is adding the negated number, bit for bit.
    if (count == 0 || expression.ops.empty() || expression.storeSlot != kNoSlot || step.ops.size() != 2)
        return 0;
    const std::uint32_t slot = step.storeSlot;
    const FastOp &change = step.ops[1];
    if (step.ops[0].code != FastCode::LoadVariable || step.ops[0].slot != slot
        || (change.code != FastCode::SubtractNumber && change.code != FastCode::AddNumber))
        return 0;
    const double addend = change.code == FastCode::SubtractNumber ? -change.number : change.number;
    Value &stepped = variables[slot];
    if (stepped.type_ != ValueType::Double)
        return 0;
    // Every other variable keeps its value over the block, so its type is the same
    // in every lane.
    for (const FastOp &op : expression.ops)
        if (readsVariable(op.code) && op.slot != slot && variables[op.slot].type_ != ValueType::Double)
            return 0;

    constexpr std::size_t kSteppedSize = kBlockLanes + kLaneGroup;
    if (block_.empty())
        block_.resize(kSteppedSize + (kFastStackSize + 2) * kBlockLanes);
    double *const x = block_.data();
    double *const accumulator = x + kSteppedSize;
    double *const guards = accumulator + kBlockLanes;
    double *const stack = guards + kBlockLanes;
    std::size_t depth = 0;
    // Whether the accumulator, and each value on the stack, is a result not checked yet.
    bool unchecked = false;
    std::array<bool, kFastStackSize> stackUnchecked;

    // Lanes past count, up to a whole group, run on values that are never used. The
    // steps' results are checked as runFast checks them.
    const std::size_t width = (count + kLaneGroup - 1) / kLaneGroup * kLaneGroup;
    x[0] = stepped.u_.d;
    for (std::size_t i = 0; i < width; ++i)
        x[i + 1] = x[i] + addend;
    for (std::size_t group = 0; group < width; group += kLaneGroup)
        for (std::size_t j = 0; j < kLaneGroup; ++j)
            guards[group + j] = x[group + j + 1] - x[group + j + 1];

    auto load = [&](std::uint32_t from) {
        if (from == slot)
            std::copy_n(x, width, accumulator);
        else
            std::fill_n(accumulator, width, variables[from].u_.d);
    };
    auto push = [&] {
        std::copy_n(accumulator, width, stack + depth * kBlockLanes);
        stackUnchecked[depth++] = unchecked;
    };
    auto withStack = [&](auto apply) {
        --depth;
        eachLaneWith(accumulator, stack + depth * kBlockLanes, width,
                     [apply](double a, double popped) { return apply(popped, a); });
    };
    auto withVariable = [&](std::uint32_t from, auto apply) {
        if (from == slot) {
            eachLaneWith(accumulator, x, width, apply);
        } else {
            const double v = variables[from].u_.d;
            eachLane(accumulator, width, [apply, v](double a) { return apply(a, v); });
        }
    };
    auto withNumber = [&](double k, auto apply) {
        eachLane(accumulator, width, [apply, k](double a) { return apply(a, k); });
    };
    auto numberWith = [&](double k, auto apply) {
        eachLane(accumulator, width, [apply, k](double a) { return apply(k, a); });
    };

    for (const FastOp &op : expression.ops) {
        if (unchecked && absorbsAccumulator(op.code)) {
            guard(accumulator, guards, width);
            unchecked = false;
        }
        if (op.code == FastCode::PowerStack && stackUnchecked[depth - 1])
            guard(stack + (depth - 1) * kBlockLanes, guards, width);
        switch (op.code) {
        case FastCode::LoadVariable: load(op.slot); break;
        case FastCode::LoadNumber: std::fill_n(accumulator, width, op.number); break;
        case FastCode::PushVariable:
            push();
            load(op.slot);
            break;
        case FastCode::PushNumber:
            push();
            std::fill_n(accumulator, width, op.number);
            break;
        case FastCode::Negate: eachLane(accumulator, width, [](double a) { return -a; }); break;
        case FastCode::Square: eachLane(accumulator, width, [](double a) { return a * a; }); break;
        case FastCode::AddStack: withStack(Plus{}); break;
        case FastCode::SubtractStack: withStack(Minus{}); break;
        case FastCode::MultiplyStack: withStack(Times{}); break;
        case FastCode::DivideStack: withStack(Over{}); break;
        case FastCode::PowerStack: withStack(Raised{}); break;
        case FastCode::AddVariable: withVariable(op.slot, Plus{}); break;
        case FastCode::SubtractVariable: withVariable(op.slot, Minus{}); break;
        case FastCode::MultiplyVariable: withVariable(op.slot, Times{}); break;
        case FastCode::DivideVariable: withVariable(op.slot, Over{}); break;
        case FastCode::PowerVariable: withVariable(op.slot, Raised{}); break;
        case FastCode::AddNumber: withNumber(op.number, Plus{}); break;
        case FastCode::SubtractNumber: withNumber(op.number, Minus{}); break;
        case FastCode::MultiplyNumber: withNumber(op.number, Times{}); break;
        case FastCode::DivideNumber: withNumber(op.number, Over{}); break;
        case FastCode::PowerNumber: withNumber(op.number, Raised{}); break;
        case FastCode::NumberSubtract: numberWith(op.number, Minus{}); break;
        case FastCode::NumberDivide: numberWith(op.number, Over{}); break;
        case FastCode::NumberPower: numberWith(op.number, Raised{}); break;
        case FastCode::Math: {
            double (*const math)(double) = op.math;
            eachLane(accumulator, width, [math](double a) { return math(a); });
            break;
        }
        case FastCode::Absolute: eachLane(accumulator, width, [](double a) { return std::fabs(a); }); break;
        case FastCode::SquareRoot: eachLane(accumulator, width, [](double a) { return std::sqrt(a); }); break;
        default: __builtin_unreachable();
        }
        switch (op.code) {
        case FastCode::LoadVariable:
        case FastCode::LoadNumber:
        case FastCode::PushVariable:
        case FastCode::PushNumber: unchecked = false; break;
        case FastCode::Negate: break;
        default: unchecked = true; break;
        }
    }
    if (unchecked)
        guard(accumulator, guards, width);

    const std::size_t ran = firstGuarded(guards, count);
    std::copy_n(accumulator, ran, results);
    stepped.u_.d = x[ran];
    return ran;
}

bool Machine::appendInPlace(BinaryOp op, Value &left, const Value &right, std::string_view separator)
{
    if (left.type_ != ValueType::String || left.u_.s->references.load(std::memory_order_relaxed) != 1)
        return false;
    std::string &text = left.u_.s->text;
    auto append = [&](std::string_view more) {
        if (text.size() + more.size() > kMaxTextLength)
            throw EvalFailure{ErrorCode::OutOfMemory};
        text += more;
    };
    if (op == BinaryOp::Concat) {
        if (right.type_ == ValueType::String)
            append(right.u_.s->text);
        else if (right.type_ != ValueType::Null)
            append(valueToText(right, separator));
        return true;
    }
    if (op != BinaryOp::Add)
        return false;
    if (right.type_ == ValueType::String)
        append(right.u_.s->text);
    return right.type_ == ValueType::String || right.type_ == ValueType::Empty;
}

void Machine::clearStack(std::size_t depth)
{
    for (std::size_t i = 0; i < depth; ++i)
        stack_[i] = Value();
}

void Machine::reserve(std::size_t depth)
{
    if (stack_.size() < depth)
        stack_.resize(depth);
}

void Machine::fail(const Program &program, std::size_t pc, ErrorCode code)
{
    const SourcePosition position = program.positions[pc];
    const std::string_view source = program.source;
    if (code == ErrorCode::VariableUndefined)
        throw ScriptError(code, columnAt(source, position.nameOffset), nameAt(source, position.nameOffset));
    const Op op = program.code[pc].op;
    const bool named = op == Op::Call || op == Op::CallMath || op == Op::Fail;
    throw ScriptError(code, columnAt(source, position.offset),
                      named ? nameAt(source, position.nameOffset) : std::string());
}

Value Machine::run(const Program &program, Value *variables, CallContext &context)
{
    Value *const base = stack_.data();
    Value *sp = base;
    const Instruction *const code = program.code.data();
    const Instruction *ip = code;
    const Value *const constants = program.constants.data();
    const double *const numbers = program.numbers.data();
    const std::string_view separator = context.decimalSeparator;

    // Slots at and above sp never hold text, so a push may overwrite them as they are.
    auto push = [&](const Value &v) __attribute__((always_inline))
    {
        sp->type_ = v.type_;
        sp->u_ = v.u_;
        sp->retain();
        ++sp;
    };
    auto drop = [&]() __attribute__((always_inline))
    {
        --sp;
        sp->release();
        sp->type_ = ValueType::Empty;
    };
    auto variable = [&]() __attribute__((always_inline))->const Value &
    {
        const Value &v = variables[ip->arg];
        if (v.type_ == ValueType::Undefined) [[unlikely]]
            throw EvalFailure{ErrorCode::VariableUndefined};
        return v;
    };
    auto onStack = [&](BinaryOp op, auto apply) __attribute__((always_inline))
    {
        Value &left = sp[-2];
        Value &right = sp[-1];
        if (left.type_ == ValueType::Double && right.type_ == ValueType::Double) [[likely]] {
            const double r = apply(left.u_.d, right.u_.d);
            if (std::isfinite(r)) [[likely]] {
                left.u_.d = r;
                --sp;
                return;
            }
        }
        if (!appendInPlace(op, left, right, separator))
            left = binary(op, left, right, separator);
        drop();
    };
    auto withVariable = [&](BinaryOp op, auto apply) __attribute__((always_inline))
    {
        Value &left = sp[-1];
        const Value &right = variables[ip->arg];
        if (left.type_ == ValueType::Double && right.type_ == ValueType::Double) [[likely]] {
            const double r = apply(left.u_.d, right.u_.d);
            if (std::isfinite(r)) [[likely]] {
                left.u_.d = r;
                return;
            }
        }
        left = binary(op, left, variable(), separator);
    };
    auto withNumber = [&](BinaryOp op, auto apply) __attribute__((always_inline))
    {
        Value &top = sp[-1];
        if (top.type_ == ValueType::Double) [[likely]] {
            const double k = numbers[ip->arg];
            const double r = ip->a ? apply(k, top.u_.d) : apply(top.u_.d, k);
            if (std::isfinite(r)) [[likely]] {
                top.u_.d = r;
                return;
            }
        }
        const Value &k = constants[ip->arg];
        top = ip->a ? binary(op, k, top, separator) : binary(op, top, k, separator);
    };

    try {
        for (;; ++ip) {
            switch (ip->op) {
            case Op::PushConst: push(constants[ip->arg]); break;
            case Op::LoadVar: push(variable()); break;
            case Op::Negate: {
                Value &top = sp[-1];
                if (top.type_ == ValueType::Double) [[likely]]
                    top.u_.d = -top.u_.d;
                else
                    top = negate(top, separator);
                break;
            }
            case Op::Not: sp[-1] = logicalNot(sp[-1], separator); break;
            case Op::Add: onStack(BinaryOp::Add, Plus{}); break;
            case Op::Subtract: onStack(BinaryOp::Subtract, Minus{}); break;
            case Op::Multiply: onStack(BinaryOp::Multiply, Times{}); break;
            case Op::Divide: onStack(BinaryOp::Divide, Over{}); break;
            case Op::Power: onStack(BinaryOp::Power, Raised{}); break;
            case Op::AddVar: withVariable(BinaryOp::Add, Plus{}); break;
            case Op::SubtractVar: withVariable(BinaryOp::Subtract, Minus{}); break;
            case Op::MultiplyVar: withVariable(BinaryOp::Multiply, Times{}); break;
            case Op::DivideVar: withVariable(BinaryOp::Divide, Over{}); break;
            case Op::PowerVar: withVariable(BinaryOp::Power, Raised{}); break;
            case Op::AddNumber: withNumber(BinaryOp::Add, Plus{}); break;
            case Op::SubtractNumber: withNumber(BinaryOp::Subtract, Minus{}); break;
            case Op::MultiplyNumber: withNumber(BinaryOp::Multiply, Times{}); break;
            case Op::DivideNumber: withNumber(BinaryOp::Divide, Over{}); break;
            case Op::PowerNumber: withNumber(BinaryOp::Power, Raised{}); break;
            case Op::Binary: {
                const auto op = static_cast<BinaryOp>(ip->a);
                if (!appendInPlace(op, sp[-2], sp[-1], separator))
                    sp[-2] = binary(op, sp[-2], sp[-1], separator);
                drop();
                break;
            }
            case Op::Compare: {
                Value &left = sp[-2];
                Value &right = sp[-1];
                const auto op = static_cast<Comparison>(ip->a);
                if (left.type_ == ValueType::Double && right.type_ == ValueType::Double) {
                    left.type_ = ValueType::Boolean;
                    left.u_.i = holds(op, left.u_.d, right.u_.d) ? -1 : 0;
                    --sp;
                } else {
                    left = compare(op, left, right, ip->b, separator);
                    drop();
                }
                break;
            }
            case Op::CallMath: {
                Value &top = sp[-1];
                const auto function = static_cast<Function>(ip->a);
                if (top.type_ == ValueType::Double) [[likely]] {
                    const double r = functionInfo(function).onDouble(top.u_.d);
                    if (std::isfinite(r)) [[likely]] {
                        top.u_.d = r;
                        break;
                    }
                }
                top = callFunction(function, &top, 1, context);
                break;
            }
            case Op::Call: {
                const std::size_t count = ip->b;
                Value result = callFunction(static_cast<Function>(ip->a), sp - count, count, context);
                for (std::size_t i = 0; i < count; ++i)
                    drop();
                push(result);
                break;
            }
            case Op::Pop: drop(); break;
            case Op::Fail: throw EvalFailure{static_cast<ErrorCode>(ip->arg)};
            case Op::Store:
                --sp;
                variables[ip->arg] = std::move(*sp);
                break;
            case Op::Return: --sp; return std::move(*sp);
            case Op::Halt: return Value();
            default: __builtin_unreachable();
            }
        }
    } catch (const EvalFailure &failure) {
        clearStack(program.stackDepth);
        fail(program, static_cast<std::size_t>(ip - code), failure.code);
    } catch (const std::bad_alloc &) {
        clearStack(program.stackDepth);
        fail(program, static_cast<std::size_t>(ip - code), ErrorCode::OutOfMemory);
    } catch (const std::length_error &) {
        clearStack(program.stackDepth);
        fail(program, static_cast<std::size_t>(ip - code), ErrorCode::OutOfMemory);
    } catch (...) {
        clearStack(program.stackDepth);
        throw;
    }
}

} // namespace kurvo::eval
