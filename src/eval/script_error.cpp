/*
 * Maps error codes to VBScript's standard messages and builds ScriptError, whose number is the
 * code's integer value.
 */
#include "eval/script_error.h"

namespace kurvo::eval {

const char *errorDescription(ErrorCode code)
{
    switch (code) {
    case ErrorCode::InvalidCall: return "Invalid procedure call or argument";
    case ErrorCode::Overflow: return "Overflow";
    case ErrorCode::OutOfMemory: return "Out of memory";
    case ErrorCode::DivisionByZero: return "Division by zero";
    case ErrorCode::TypeMismatch: return "Type mismatch";
    case ErrorCode::OutOfStackSpace: return "Out of stack space";
    case ErrorCode::InvalidUseOfNull: return "Invalid use of Null";
    case ErrorCode::WrongArguments: return "Wrong number of arguments or invalid property assignment";
    case ErrorCode::VariableUndefined: return "Variable is undefined";
    case ErrorCode::SyntaxError: return "Syntax error";
    case ErrorCode::ExpectedRightParen: return "Expected ')'";
    case ErrorCode::ExpectedRightBracket: return "Expected ']'";
    case ErrorCode::ExpectedEndOfStatement: return "Expected end of statement";
    case ErrorCode::IdentifierTooLong: return "Identifier too long";
    case ErrorCode::InvalidNumber: return "Invalid number";
    case ErrorCode::InvalidCharacter: return "Invalid character";
    case ErrorCode::UnterminatedString: return "Unterminated string constant";
    case ErrorCode::NameRedefined: return "Name redefined";
    }
    // Reached only for a value outside the listed enumerators, such as a code cast from an
    // arbitrary int.
    return "Unknown runtime error";
}

static std::string describe(ErrorCode code, const std::string &name)
{
    // With code VariableUndefined and name "y" this gives "Variable is undefined: 'y'". With an
    // empty name it gives just the description.
    std::string text = errorDescription(code);
    if (!name.empty())
        text += ": '" + name + "'";
    return text;
}

// DivisionByZero gives number 11. compiling stays false until the thrower sets it.
ScriptError::ScriptError(ErrorCode code, int column, const std::string &name)
    : std::runtime_error(describe(code, name)), number(static_cast<int>(code)), column(column)
{
}

} // namespace kurvo::eval
