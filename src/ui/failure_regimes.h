#pragma once

#include "common/step_skipping.h"
#include "fatal_report.h"

#include <QString>
#include <exception>
#include <utility>

namespace kurvo::ui {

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
