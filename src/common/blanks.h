#pragma once

namespace kurvo {

// A blank as the evaluator's lexer skips it between tokens.
inline bool isBlank(char c)
{
    return c == ' ' || c == '\t';
}

} // namespace kurvo
