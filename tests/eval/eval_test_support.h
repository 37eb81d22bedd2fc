#pragma once

#include "eval/engine.h"

#include <initializer_list>
#include <string>
#include <string_view>

namespace kurvo::eval::test {

// A value as "TypeName text" ("Integer 4", "Double 0.25", "Null", "Empty"), or an
// error as "Error 11".
std::string show(const Value &value);
std::string evaluated(Engine &engine, std::string_view text);

// A table row: an expression and what it gives.
struct Case {
    const char *text;
    const char *expected;
};

// Evaluates each row's expression in one fresh engine and compares what it gives.
void expectAll(std::initializer_list<Case> cases);

} // namespace kurvo::eval::test
