/*
 * Starts a program detached with no arguments; an empty path or a failed start throws Failure.
 */
#include "launcher.h"

#include "common/failure.h"

#include <QProcess>

namespace kurvo::about {

void ProcessLauncher::start(const QString &program)
{
    if (program.isEmpty() || !QProcess::startDetached(program, {}))
        throw Failure("File not found");
}

} // namespace kurvo::about
