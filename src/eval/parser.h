#pragma once

#include "eval/program.h"
#include "eval/variable_table.h"

#include <string_view>

namespace kurvo::eval {

// How deep parentheses, calls, operands and prefix operators may nest.
inline constexpr int kMaxNesting = 256;

// Compile one text for Eval: an expression, or nothing (giving Empty). Syntax errors
// throw ScriptError. Names get their slots in the table.
Program compileExpression(std::string_view source, VariableTable &variables);

// Compile one text for ExecuteStatement: "Dim a[, b ...]", "name = expression" or nothing.
Program compileStatement(std::string_view source, VariableTable &variables);

} // namespace kurvo::eval
