/*
 * Works out how many stack slots a compiled program needs by tracking each instruction's net
 * effect on the stack height.
 */
#include "eval/program.h"

#include <algorithm>

namespace kurvo::eval {

std::size_t requiredStackDepth(const std::vector<Instruction> &code)
{
    std::ptrdiff_t depth = 0;
    std::ptrdiff_t deepest = 0;
    for (const Instruction &instruction : code) {
        switch (instruction.op) {
        case Op::PushConst:
        case Op::LoadVar:
        case Op::Fail: ++depth; break;
        case Op::Add:
        case Op::Subtract:
        case Op::Multiply:
        case Op::Divide:
        case Op::Power:
        case Op::Binary:
        case Op::Compare:
        case Op::Pop:
        case Op::Store:
        case Op::Return: --depth; break;
        // A call pops its b arguments and pushes one result, so with 3 arguments the depth falls
        // by 2, and with none it rises by 1.
        case Op::Call: depth += 1 - instruction.b; break;
        default: break;
        }
        deepest = std::max(deepest, depth);
    }
    return static_cast<std::size_t>(deepest);
}

} // namespace kurvo::eval
