/*
 * Translates a compiled Program's stack code into the accumulator code of its Double tier, or
 * gives an empty FastProgram when an instruction lies outside numeric arithmetic or a value might
 * not be a Double. fastCodeFor walks the instructions once, mirroring the stack with one flag per
 * entry. familyOf maps each arithmetic op to one of four forms. Constant divisors that are powers
 * of two become multiplications, and a power of 2 becomes Square. Translation ends at the first
 * Store or Return, which sets storeSlot for a statement.
 */
#include "eval/fast_code.h"

#include "eval/functions.h"
#include "eval/program.h"

#include <cmath>
#include <optional>

namespace kurvo::eval {

namespace {

// The four FastCode forms of one operator. numberFirst is the form used when the constant is the
// left operand; for Add and Multiply it is the same as withNumber because the order does not
// change the result.
struct Family {
    FastCode onStack;
    FastCode withVariable;
    FastCode withNumber;
    FastCode numberFirst;
};

std::optional<Family> familyOf(Op op)
{
    switch (op) {
    case Op::Add:
    case Op::AddVar:
    case Op::AddNumber:
        return Family{FastCode::AddStack, FastCode::AddVariable, FastCode::AddNumber, FastCode::AddNumber};
    case Op::Subtract:
    case Op::SubtractVar:
    case Op::SubtractNumber:
        return Family{FastCode::SubtractStack, FastCode::SubtractVariable, FastCode::SubtractNumber,
                      FastCode::NumberSubtract};
    case Op::Multiply:
    case Op::MultiplyVar:
    case Op::MultiplyNumber:
        return Family{FastCode::MultiplyStack, FastCode::MultiplyVariable, FastCode::MultiplyNumber,
                      FastCode::MultiplyNumber};
    case Op::Divide:
    case Op::DivideVar:
    case Op::DivideNumber:
        return Family{FastCode::DivideStack, FastCode::DivideVariable, FastCode::DivideNumber, FastCode::NumberDivide};
    case Op::Power:
    case Op::PowerVar:
    case Op::PowerNumber:
        return Family{FastCode::PowerStack, FastCode::PowerVariable, FastCode::PowerNumber, FastCode::NumberPower};
    default: return std::nullopt;
    }
}

// Sets the union member after construction, so only slot is meaningful in the returned op.
FastOp withSlot(FastCode code, std::uint32_t slot)
{
    FastOp op{code, {}};
    op.slot = slot;
    return op;
}

FastOp withNumber(FastCode code, double number)
{
    FastOp op{code, {}};
    op.number = number;
    return op;
}

// The reciprocal of a number whose reciprocal is exact: a power of two, not so small that
// its reciprocal overflows. Dividing by the number and multiplying by that reciprocal are
// then the same real number, rounded alike, and the multiplication is many times quicker.
std::optional<double> exactReciprocal(double number)
{
    const double reciprocal = 1.0 / number;
    int exponent = 0;
    // frexp gives a mantissa in [0.5, 1), so exactly 0.5 in size means a power of two. For
    // example, 4 gives 0.25 and both mantissas are 0.5; 3 has mantissa 0.75 and is refused. Zero,
    // infinity and NaN never give 0.5.
    if (std::fabs(std::frexp(number, &exponent)) != 0.5 || !std::isfinite(reciprocal)
        || std::fabs(std::frexp(reciprocal, &exponent)) != 0.5)
        return std::nullopt;
    return reciprocal;
}

bool isNumberLike(const Value &value)
{
    return value.isNumeric() || value.isEmpty();
}

} // namespace

FastProgram fastCodeFor(const Program &program)
{
    // A deeper program could overflow the tier's fixed stack of kFastStackSize entries, so it gets
    // no tier.
    if (program.stackDepth > kFastStackSize)
        return {};
    FastProgram fast;
    auto &ops = fast.ops;
    // Whether each value on the stack is a Double when the variables are: only then
    // is the tier's arithmetic the language's.
    std::vector<bool> isDouble;
    auto pop = [&] {
        const bool top = isDouble.back();
        isDouble.pop_back();
        return top;
    };
    auto finished = [&](std::uint32_t storeSlot) {
        if (!pop())
            return FastProgram{};
        fast.storeSlot = storeSlot;
        return std::move(fast);
    };

    for (const Instruction &instruction : program.code) {
        const Op op = instruction.op;
        switch (op) {
        case Op::PushConst: {
            const Value &constant = program.constants[instruction.arg];
            if (!isNumberLike(constant))
                return {};
            // The first op has nothing in the accumulator to push, so it loads instead. An Empty
            // constant is admitted but marked as not a Double.
            ops.push_back(withNumber(ops.empty() ? FastCode::LoadNumber : FastCode::PushNumber,
                                     program.numbers[instruction.arg]));
            isDouble.push_back(constant.type() == ValueType::Double);
            continue;
        }
        case Op::LoadVar:
            ops.push_back(withSlot(ops.empty() ? FastCode::LoadVariable : FastCode::PushVariable, instruction.arg));
            // A variable is assumed to be a Double, because the tier itself gives up at run time
            // when it is not.
            isDouble.push_back(true);
            continue;
        case Op::Negate:
            // Negation keeps the operand's type, so it can only be translated when that type is
            // Double.
            if (!isDouble.back())
                return {};
            ops.push_back(FastOp{FastCode::Negate, {}});
            continue;
        case Op::CallMath: {
            const auto function = static_cast<Function>(instruction.a);
            // Abs, Int and Fix keep their argument's type and need a Double argument; every other
            // math function is recorded as giving a Double.
            const bool keepsType = function == Function::Abs || function == Function::Int || function == Function::Fix;
            if (!keepsType)
                isDouble.back() = true;
            else if (!isDouble.back())
                return {};
            if (function == Function::Abs) {
                ops.push_back(FastOp{FastCode::Absolute, {}});
            } else if (function == Function::Sqr) {
                ops.push_back(FastOp{FastCode::SquareRoot, {}});
            } else {
                FastOp call{FastCode::Math, {}};
                call.math = functionInfo(function).onDouble;
                ops.push_back(call);
            }
            continue;
        }
        // The first Store or Return ends translation. A final value that may not be a Double gives
        // no tier.
        case Op::Store: return finished(instruction.arg);
        case Op::Return: return finished(kNoSlot);
        default: break;
        }

        const std::optional<Family> family = familyOf(op);
        if (!family)
            return {};
        // Division and power give a Double whatever their operands are. For the other operators,
        // one Double operand is enough to make the result a Double.
        const bool alwaysDouble = family->onStack == FastCode::DivideStack || family->onStack == FastCode::PowerStack;
        switch (op) {
        case Op::AddVar:
        case Op::SubtractVar:
        case Op::MultiplyVar:
        case Op::DivideVar:
        case Op::PowerVar:
            ops.push_back(withSlot(family->withVariable, instruction.arg));
            isDouble.back() = true;
            break;
        case Op::AddNumber:
        case Op::SubtractNumber:
        case Op::MultiplyNumber:
        case Op::DivideNumber:
        case Op::PowerNumber: {
            const double number = program.numbers[instruction.arg];
            if (instruction.a != 0)
                ops.push_back(withNumber(family->numberFirst, number));
            else if (op == Op::PowerNumber && number == 2.0)
                ops.push_back(FastOp{FastCode::Square, {}});
            else if (const std::optional<double> reciprocal = op == Op::DivideNumber ? exactReciprocal(number)
                                                                                     : std::nullopt)
                ops.push_back(withNumber(FastCode::MultiplyNumber, *reciprocal));
            else
                ops.push_back(withNumber(family->withNumber, number));
            // The constant's own type counts, not its numeric value in program.numbers.
            isDouble.back() = isDouble.back() || alwaysDouble
                || program.constants[instruction.arg].type() == ValueType::Double;
            break;
        }
        default: {
            // Pops the right operand's flag; the left operand's flag stays on top and receives the
            // combined result.
            const bool right = pop();
            isDouble.back() = isDouble.back() || right || alwaysDouble;
            ops.push_back(FastOp{family->onStack, {}});
            break;
        }
        }
        // Stops at the first value that may not be a Double, since all later arithmetic would
        // depend on it.
        if (!isDouble.back())
            return {};
    }
    // Code that ends without Store or Return gets no tier.
    return {};
}

} // namespace kurvo::eval
