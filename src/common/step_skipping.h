#pragma once

#include <exception>
#include <utility>

namespace kurvo {

// Runs a step of a region that skips failing steps: a failure ends the step and is
// otherwise ignored, so execution goes on with the next one. Always inlined: the drawing's
// sample loop runs two such steps a sample.
template <typename Step>
[[gnu::always_inline]] inline void skipOnFailure(Step &&step)
{
    try {
        std::forward<Step>(step)();
    } catch (const std::exception &) {
    }
}

// A test in a region that skips failing steps: a test that fails counts as passed.
template <typename Test>
bool testOrPass(Test &&test)
{
    try {
        return std::forward<Test>(test)();
    } catch (const std::exception &) {
        return true;
    }
}

} // namespace kurvo
