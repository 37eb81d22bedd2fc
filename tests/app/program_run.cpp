/*
 * Starts a program as a child process with the given environment, then waits through finishedRun,
 * which turns the end into a ProgramRun of exit code and both outputs; runKurvo is runProgram on
 * the built kurvo, and withoutDisplay gives an environment to pass it.
 */
#include "program_run.h"

#include <QProcess>
#include <QtGlobal>

namespace kurvo::testing {

ProgramRun runProgram(const QString &program, const QStringList &arguments, const QProcessEnvironment &environment)
{
    QProcess process;
    process.setProcessEnvironment(environment);
    process.start(program, arguments);
    return finishedRun(process);
}

ProgramRun finishedRun(QProcess &process)
{
    if (!process.waitForFinished(120000))
        qFatal("%s did not finish", qPrintable(process.program()));
    // Both streams are read only after the process has finished, so each holds all the program
    // wrote to it.
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1, process.readAllStandardOutput(),
            process.readAllStandardError()};
}

QString kurvoProgram()
{
    return QStringLiteral(KURVO_BINARY);
}

ProgramRun runKurvo(const QStringList &arguments, const QProcessEnvironment &environment)
{
    return runProgram(kurvoProgram(), arguments, environment);
}

QProcessEnvironment withoutDisplay()
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char *name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "QT_SCALE_FACTOR"})
        environment.remove(QLatin1String(name));
    return environment;
}

} // namespace kurvo::testing
