#include "eval/engine.h"

#include "eval/lexer.h"
#include "eval/parser.h"

#include <new>
#include <stdexcept>
#include <utility>

namespace kurvo::eval {

namespace {

// Longer texts are refused rather than compiled into programs many times their size.
constexpr std::size_t kMaxTextSize = 16 * 1024 * 1024;
// Names only ever compiled but never made variables are dropped beyond this many.
constexpr std::size_t kMaxSlots = 4096;

} // namespace

Engine::Engine() = default;

void Engine::Reset()
{
    variables_.undefineAll();
}

void Engine::setDecimalSeparator(std::string separator)
{
    if (separator.empty())
        throw std::invalid_argument("The decimal separator is empty");
    context_.decimalSeparator = std::move(separator);
}

const Program &Engine::compile(ProgramCache &cache, std::string_view text, Compiler compiler)
{
    if (text.size() > kMaxTextSize)
        throw ScriptError(ErrorCode::OutOfMemory, 1);
    if (variables_.size() > kMaxSlots) {
        expressions_.clear();
        statements_.clear();
        variables_.compact();
    }
    try {
        const Program &program = cache.keep(text, compiler(text, variables_));
        machine_.reserve(program.stackDepth);
        return program;
    } catch (const std::bad_alloc &) {
        throw ScriptError(ErrorCode::OutOfMemory, 1);
    }
}

Value Engine::evalFully(std::string_view text, const Program *program)
{
    if (!program)
        program = &compile(expressions_, text, compileExpression);
    return machine_.run(*program, variables_.values(), context_);
}

void Engine::executeFully(std::string_view text, const Program *program)
{
    if (!program)
        program = &compile(statements_, text, compileStatement);
    if (!program->declarations.empty())
        declare(*program);
    else
        machine_.run(*program, variables_.values(), context_);
}

void Engine::declare(const Program &program)
{
    for (std::size_t i = 0; i < program.declarations.size(); ++i) {
        if (variables_.value(program.declarations[i]).type() != ValueType::Undefined) {
            const std::size_t offset = program.declarationOffsets[i];
            throw ScriptError(ErrorCode::NameRedefined, columnAt(program.source, offset),
                              nameAt(program.source, offset));
        }
    }
    for (std::uint32_t slot : program.declarations)
        variables_.values()[slot] = Value();
}

} // namespace kurvo::eval
