#pragma once

#include "eval/double_tier.h"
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
//
// The way from text to value: the lexer cuts the text into tokens and the parser
// (parser.h) compiles them into a Program, stack code for the full evaluator
// (machine.h), which gives every result and error of the language. Where the program
// is pure arithmetic on numbers, fastCodeFor (fast_code.h) adds its Double tier, a
// FastProgram (fast_program.h); the DoubleTier (double_tier.h) runs it one sample at a
// time, or the drawing's loop in blocks of samples. Either gives up, changing nothing,
// as soon as a value is no Double or a result not finite, and the full evaluator then
// runs the sample. So the tier only ever gives what the full evaluator gives; with the
// fast paths off (setFastPaths) the full evaluator runs every sample and referees them.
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

    // Whether evaluating the expression draws from Rnd's sequence, so that the same x may
    // give another value each time. False for a text that does not compile.
    bool drawsRandom(PreparedExpression &expression);

    // A variable set as the statement "name = literal" sets it, without compiling a
    // statement for each value. Setting never fails; the variable exists from then on, as
    // after that statement.
    PreparedVariable prepareVariable(std::string_view name);
    void setVariable(PreparedVariable &variable, Value value)
    {
        if (variable.layout_ != layout_) [[unlikely]]
            refresh(variable);
        variables_.values()[variable.slot_] = std::move(value);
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

    // With the fast paths off, every call runs the full evaluator and evalBlock runs
    // nothing; results, effects and errors stay the same. On at the start.
    void setFastPaths(bool on) { fastPaths_ = on; }

    // Which version of the blocks evalBlock runs: at the start the fastest this
    // processor has. False, changing nothing, for one it cannot run.
    bool setBlockVersion(BlockVersion version);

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
        if (fastPaths_ && !program.fast.ops.empty() && tier_.run(program.fast, variables_.values(), result)) [[likely]]
            return Value::fromDouble(result);
        return machine_.run(program, variables_.values(), context_);
    }
    void runStatement(const Program &program)
    {
        double result;
        if (!fastPaths_ || program.fast.ops.empty() || !tier_.run(program.fast, variables_.values(), result))
            [[unlikely]]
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
    void refresh(PreparedVariable &variable);
    void recompile(PreparedProgram &prepared, Compiler compiler);

    VariableTable variables_;
    ProgramCache expressions_;
    ProgramCache statements_;
    Machine machine_;
    DoubleTier tier_;
    bool fastPaths_ = true;
    BlockVersion blockVersion_;
    CallContext context_;
    // Names this engine's numbering of variable slots, unique among all engines; it
    // changes when the slots are numbered anew.
    std::uint64_t layout_;
};

} // namespace kurvo::eval
