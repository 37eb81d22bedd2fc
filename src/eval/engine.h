#pragma once

#include "eval/functions.h"
#include "eval/machine.h"
#include "eval/prepared_program.h"
#include "eval/program_cache.h"
#include "eval/script_error.h"
#include "eval/value.h"
#include "eval/variable_table.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace kurvo::eval {

// Kurvo's VBScript expression engine. Each distinct text is compiled once; running it
// again costs a comparison with the recent texts and the run of a small program. A
// prepared text (see PreparedProgram) skips even that comparison.
class Engine {
public:
    Engine();

    // Forgets every variable; compiled programs and prepared texts stay valid.
    void Reset();

    // "Dim a[, b ...]" or "name = expression". Throws ScriptError.
    void ExecuteStatement(std::string_view text)
    {
        if (const Program *program = statements_.find(text))
            runStatement(*program);
        else
            executeNew(text);
    }

    // The value of an expression; an empty or blank text gives Empty. Throws ScriptError.
    Value Eval(std::string_view text)
    {
        if (const Program *program = expressions_.find(text))
            return evaluate(*program);
        return evalNew(text);
    }

    // Compile a text once for many calls. They never fail and change no variable: a
    // text that does not compile fails in each call that uses it, exactly as the
    // call with the text would.
    PreparedExpression prepareExpression(std::string_view text);
    PreparedStatement prepareStatement(std::string_view text);

    // The calls with the prepared text, the same call for call as Eval(text) and
    // ExecuteStatement(text): the same results, effects and errors. A handle whose
    // program no longer matches the engine's variable slots is compiled again first.
    Value Eval(PreparedExpression &expression)
    {
        if (!isCurrent(expression)) [[unlikely]]
            refresh(expression);
        return evaluate(*expression.program_);
    }
    void ExecuteStatement(PreparedStatement &statement)
    {
        if (!isCurrent(statement)) [[unlikely]]
            refresh(statement);
        runStatement(*statement.program_);
    }

    // Runs up to `lanes` samples of the drawing's loop, Eval(expression) and then
    // ExecuteStatement(step), a block at a time, and returns how many it ran:
    // n <= lanes. values[i] is the Double that sample i's Eval gives; values[n] on
    // are not written. The engine ends exactly as after n calls of each. Fewer than
    // `lanes` come back when sample n would not stay in the Double tier (a variable
    // no Double, such as x still the whole number it started as, or a value or the
    // step's result not finite): the caller then runs sample n itself with Eval and
    // ExecuteStatement, which give its exact value or error, and may call again.
    // Never fails with ScriptError and never emits anything; the first call makes
    // its working memory, later ones allocate nothing. Only these take the block: a
    // step "v = v - number" (or + number) and an expression with a Double tier,
    // which is pure arithmetic and the functions of Doubles, so nothing with a state
    // such as Rnd; anything else gives 0 at once, as does a handle that needs
    // compiling again (its next Eval or ExecuteStatement does that).
    std::size_t evalBlock(PreparedExpression &expression, PreparedStatement &step, std::size_t lanes, double *values);

    // The separator between whole and fraction when numbers become text and text is
    // read as a number; never empty (std::invalid_argument).
    void setDecimalSeparator(std::string separator);
    const std::string &decimalSeparator() const { return context_.decimalSeparator; }

private:
    using Compiler = Program (*)(std::string_view, VariableTable &);
    Program compileNew(std::string_view text, Compiler compiler);
    const Program &compile(ProgramCache &cache, std::string_view text, Compiler compiler);
    // A compiled program run on the Double tier where it applies, else on the full machine.
    Value evaluate(const Program &program)
    {
        double result;
        if (!program.fast.ops.empty() && machine_.runFast(program.fast, variables_.values(), result)) [[likely]]
            return Value::fromDouble(result);
        return machine_.run(program, variables_.values(), context_);
    }
    void runStatement(const Program &program)
    {
        double result;
        if (program.fast.ops.empty() || !machine_.runFast(program.fast, variables_.values(), result)) [[unlikely]]
            execute(program);
    }
    // The calls with a text not compiled yet.
    Value evalNew(std::string_view text);
    void executeNew(std::string_view text);
    // On the full machine, or declaring for a Dim.
    void execute(const Program &program);
    void declare(const Program &program);

    bool isCurrent(const PreparedProgram &prepared) const { return prepared.program_ && prepared.layout_ == layout_; }
    template <class Prepared>
    Prepared prepare(std::string_view text);
    void refresh(PreparedExpression &expression);
    void refresh(PreparedStatement &statement);
    void recompile(PreparedProgram &prepared, Compiler compiler);

    VariableTable variables_;
    ProgramCache expressions_;
    ProgramCache statements_;
    Machine machine_;
    CallContext context_;
    // Names this engine's numbering of variable slots, unique among all engines; it
    // changes when the slots are numbered anew.
    std::uint64_t layout_;
};

} // namespace kurvo::eval
