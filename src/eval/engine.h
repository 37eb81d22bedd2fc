#pragma once

#include "eval/functions.h"
#include "eval/machine.h"
#include "eval/program_cache.h"
#include "eval/script_error.h"
#include "eval/value.h"
#include "eval/variable_table.h"

#include <string>
#include <string_view>

namespace kurvo::eval {

// Kurvo's VBScript expression engine. Each distinct text is compiled once; running it
// again costs a comparison with the recent texts and the run of a small program.
class Engine {
public:
    Engine();

    // Forgets every variable; compiled programs stay.
    void Reset();

    // "Dim a[, b ...]" or "name = expression". Throws ScriptError.
    void ExecuteStatement(std::string_view text)
    {
        const Program *program = statements_.find(text);
        double result;
        if (!program || program->fast.ops.empty() || !machine_.runFast(program->fast, variables_.values(), result))
            executeFully(text, program);
    }

    // The value of an expression; an empty or blank text gives Empty. Throws ScriptError.
    Value Eval(std::string_view text)
    {
        const Program *program = expressions_.find(text);
        double result;
        if (program && !program->fast.ops.empty() && machine_.runFast(program->fast, variables_.values(), result))
            return Value::fromDouble(result);
        return evalFully(text, program);
    }

    // The separator between whole and fraction when numbers become text and text is
    // read as a number; never empty (std::invalid_argument).
    void setDecimalSeparator(std::string separator);
    const std::string &decimalSeparator() const { return context_.decimalSeparator; }

private:
    using Compiler = Program (*)(std::string_view, VariableTable &);
    const Program &compile(ProgramCache &cache, std::string_view text, Compiler compiler);
    // The calls when the text is new or the Double tier does not apply.
    void executeFully(std::string_view text, const Program *program);
    Value evalFully(std::string_view text, const Program *program);
    void declare(const Program &program);

    VariableTable variables_;
    ProgramCache expressions_;
    ProgramCache statements_;
    Machine machine_;
    CallContext context_;
};

} // namespace kurvo::eval
