#include "eval/machine.h"

#include "eval/double_operations.h"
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

// The dispatch loop. Each instruction takes the stack's top values (or a variable, or a
// numeric constant) and leaves its result in their place. Where every operand is a Double,
// the arithmetic, comparisons and the functions of one number are done right here: a finite
// result is exactly what the operators and functions give for Doubles, as they do the same
// double operation and then only check its result. Anything else, a non-finite result
// included, goes the general way, which gives the language's value or error. A failure
// throws; the catch below adds where it happened.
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
    // Pops the top and leaves its slot Empty, so the slots above sp stay free of text.
    auto drop = [&]() __attribute__((always_inline))
    {
        --sp;
        sp->release();
        sp->type_ = ValueType::Empty;
    };
    // The instruction's variable; one never declared nor assigned is an error.
    auto variable = [&]() __attribute__((always_inline))->const Value &
    {
        const Value &v = variables[ip->arg];
        if (v.type_ == ValueType::Undefined) [[unlikely]]
            throw EvalFailure{ErrorCode::VariableUndefined};
        return v;
    };
    // Both operands on the stack: two Doubles with a finite result need no more than the
    // sum (and so on) itself; text may be appended in place; the rest is binary().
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
    // The right operand read straight from its variable, as in "x * x", without a push. An
    // undefined variable is no Double, so only the general way reads it through variable()
    // and fails.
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
    // A numeric constant as the other operand, left of the top when ip->a is set ("2 - x").
    // A Double with any number gives a Double, so numbers[] holds the constant as the
    // shortcut needs it; the general way takes the constant's own Value.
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
                // Negating a Double is exact and never overflows.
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
                // The operators without a shortcut: &, \, Mod, And, Or and the rest.
                const auto op = static_cast<BinaryOp>(ip->a);
                if (!appendInPlace(op, sp[-2], sp[-1], separator))
                    sp[-2] = binary(op, sp[-2], sp[-1], separator);
                drop();
                break;
            }
            case Op::Compare: {
                // Two Doubles compare as numbers, True being -1. The literal flags in ip->b
                // matter only where text is compared.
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
                // A function of one number (Sin, Sqr, ...) on a Double: its finite result is
                // the function's; anything else, an argument out of range included, takes the
                // call that gives the function's error.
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
                // The move leaves the slot Empty.
                --sp;
                variables[ip->arg] = std::move(*sp);
                break;
            case Op::Return: --sp; return std::move(*sp);
            case Op::Halt: return Value();
            default: __builtin_unreachable();
            }
        }
    } catch (const EvalFailure &failure) {
        // The error's column is that of the instruction that failed; the stack lets go of
        // any text it still holds.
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
