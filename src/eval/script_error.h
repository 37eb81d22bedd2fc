#pragma once

#include <stdexcept>
#include <string>

namespace kurvo::eval {

// The VBScript error numbers the engine raises.
enum class ErrorCode : int {
    InvalidCall = 5,
    Overflow = 6,
    OutOfMemory = 7,
    DivisionByZero = 11,
    TypeMismatch = 13,
    OutOfStackSpace = 28,
    InvalidUseOfNull = 94,
    WrongArguments = 450,
    VariableUndefined = 500,
    SyntaxError = 1002,
    ExpectedRightParen = 1006,
    ExpectedRightBracket = 1007,
    ExpectedEndOfStatement = 1025,
    IdentifierTooLong = 1030,
    InvalidNumber = 1031,
    InvalidCharacter = 1032,
    UnterminatedString = 1033,
    NameRedefined = 1041,
};

// VBScript's standard text for an error number.
const char *errorDescription(ErrorCode code);

// A failed call: what() is the standard description, possibly followed by the name
// involved ("Type mismatch: 'Foo'"); column is 1-based, counted in characters.
struct ScriptError : std::runtime_error {
    ScriptError(ErrorCode code, int column, const std::string &name = {});

    int number;
    int column;
    bool compiling = false; // raised while the text was compiled: none of it ran
};

// A failure inside an operation, before the engine knows where in the text it happened.
struct EvalFailure {
    ErrorCode code;
};

} // namespace kurvo::eval
