#include "eval/engine.h"

#include "eval/lexer.h"
#include "eval/parser.h"

#include <algorithm>
#include <atomic>
#include <memory>
#include <new>
#include <stdexcept>
#include <utility>

namespace kurvo::eval {

namespace {

// Longer texts are refused rather than compiled into programs many times their size.
constexpr std::size_t kMaxTextSize = 16 * 1024 * 1024;
// Names only ever compiled but never made variables are dropped beyond this many.
constexpr std::size_t kMaxSlots = 4096;

std::uint64_t newLayout()
{
    static std::atomic<std::uint64_t> last{0};
    return last.fetch_add(1, std::memory_order_relaxed) + 1;
}

} // namespace

Engine::Engine() : blockVersion_(fastestBlockVersion()), layout_(newLayout()) {}

bool Engine::setBlockVersion(BlockVersion version)
{
    if (!runsHere(version))
        return false;
    blockVersion_ = version;
    return true;
}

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

Program Engine::compileNew(std::string_view text, Compiler compiler)
{
    // Every failure here is one of compiling: a message can say where in the text, not
    // with which values.
    const auto compiling = [](ErrorCode code) {
        ScriptError error(code, 1);
        error.compiling = true;
        return error;
    };
    if (text.size() > kMaxTextSize)
        throw compiling(ErrorCode::OutOfMemory);
    if (variables_.size() > kMaxSlots) {
        expressions_.clear();
        statements_.clear();
        variables_.compact();
        layout_ = newLayout();
    }
    try {
        Program program = compiler(text, variables_);
        machine_.reserve(program.stackDepth);
        return program;
    } catch (ScriptError &error) {
        error.compiling = true;
        throw;
    } catch (const std::bad_alloc &) {
        throw compiling(ErrorCode::OutOfMemory);
    }
}

const Program &Engine::compile(ProgramCache &cache, std::string_view text, Compiler compiler)
{
    Program program = compileNew(text, compiler);
    try {
        return cache.keep(text, std::move(program));
    } catch (const std::bad_alloc &) {
        throw ScriptError(ErrorCode::OutOfMemory, 1);
    }
}

Value Engine::evalNew(std::string_view text)
{
    // Compiled first: compiling may add variable slots, which moves the values.
    const Program &program = compile(expressions_, text, compileExpression);
    return machine_.run(program, variables_.values(), context_);
}

void Engine::executeNew(std::string_view text)
{
    execute(compile(statements_, text, compileStatement));
}

void Engine::execute(const Program &program)
{
    if (!program.declarations.empty())
        declare(program);
    else
        machine_.run(program, variables_.values(), context_);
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

// Compiling may number the slots anew, so the handle takes the numbering after it.
// A failure leaves the handle without a program, and the next call compiles again.
void Engine::recompile(PreparedProgram &prepared, Compiler compiler)
{
    prepared.program_.reset();
    auto program = std::make_shared<const Program>(compileNew(prepared.text_, compiler));
    prepared.program_ = std::move(program);
    prepared.layout_ = layout_;
}

void Engine::refresh(PreparedExpression &expression)
{
    recompile(expression, compileExpression);
}

void Engine::refresh(PreparedStatement &statement)
{
    recompile(statement, compileStatement);
}

// The slot of a name stays until the slots are numbered anew, which changes the layout.
void Engine::refresh(PreparedVariable &variable)
{
    variable.slot_ = variables_.slotFor(variable.name_);
    variable.layout_ = layout_;
}

PreparedVariable Engine::prepareVariable(std::string_view name)
{
    PreparedVariable variable(name);
    refresh(variable);
    return variable;
}

template <class Prepared>
Prepared Engine::prepare(std::string_view text)
{
    Prepared prepared(text);
    try {
        refresh(prepared);
    } catch (const ScriptError &) {
        // Each call with the handle compiles again and fails as the text would.
    }
    return prepared;
}

PreparedExpression Engine::prepareExpression(std::string_view text)
{
    return prepare<PreparedExpression>(text);
}

PreparedStatement Engine::prepareStatement(std::string_view text)
{
    return prepare<PreparedStatement>(text);
}

bool Engine::drawsRandom(PreparedExpression &expression)
{
    if (!isCurrent(expression)) {
        try {
            refresh(expression);
        } catch (const ScriptError &) {
            return false;
        }
    }
    // Straight-line code: every call in it runs.
    return std::ranges::any_of(expression.program_->code, [](const Instruction &instruction) {
        return instruction.op == Op::Call && static_cast<Function>(instruction.a) == Function::Rnd;
    });
}

std::size_t Engine::evalBlock(PreparedExpression &expression, PreparedStatement &step, std::size_t lanes,
                              double *values)
{
    if (!fastPaths_ || !isCurrent(expression) || !isCurrent(step))
        return 0;
    std::size_t done = 0;
    while (done < lanes) {
        const std::size_t count = std::min(lanes - done, kBlockLanes);
        const std::size_t ran = tier_.runBlock(blockVersion_, expression.program_->fast, step.program_->fast,
                                               variables_.values(), count, values + done);
        done += ran;
        if (ran < count)
            break;
    }
    return done;
}

} // namespace kurvo::eval
