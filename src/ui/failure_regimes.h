#pragma once

#include "fatal_report.h"

#include <QString>
#include <exception>
#include <utility>

namespace kurvo::ui {

// Runs a step of a region that skips failing steps: a failure ends the step and is
// otherwise ignored, so execution goes on with the next one.
template <typename Step>
void skipOnFailure(Step &&step)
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

// Runs a guarded procedure: any failure inside it shows the fatal error report with the
// procedure's code letter and ends the program.
template <typename Body>
void guarded(char code, Body &&body)
{
    try {
        std::forward<Body>(body)();
    } catch (const std::exception &e) {
        FatalErrorReport(QChar(code), QString::fromUtf8(e.what()));
    }
}

} // namespace kurvo::ui
