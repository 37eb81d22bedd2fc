#pragma once

#include "eval/operators.h"

namespace kurvo::eval {

// The arithmetic on two Doubles, before the language's checks: one definition for the
// full evaluator and the Double tier, so that they round alike.
struct Plus {
    double operator()(double a, double b) const { return a + b; }
};
struct Minus {
    double operator()(double a, double b) const { return a - b; }
};
struct Times {
    double operator()(double a, double b) const { return a * b; }
};
struct Over {
    double operator()(double a, double b) const { return a / b; }
};
struct Raised {
    double operator()(double a, double b) const { return raised(a, b); }
};

} // namespace kurvo::eval
