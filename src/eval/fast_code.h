#pragma once

#include "eval/fast_program.h"
#include "eval/program.h"

namespace kurvo::eval {

// The Double tier of a program, or none when it uses more than numbers.
FastProgram fastCodeFor(const Program &program);

} // namespace kurvo::eval
