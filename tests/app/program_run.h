#pragma once

// A program run by a test to its end, and what it left: the built kurvo, or a helper such
// as a shell around it.

#include <QByteArray>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

class QProcess;

namespace kurvo::testing {

struct ProgramRun {
    int exitCode = -1; // -1 when it did not end by itself (a crash, a signal)
    QByteArray out, err;
};

// Runs the program and waits for its end; one that is still running after two minutes ends
// the test program.
ProgramRun runProgram(const QString &program, const QStringList &arguments,
                      const QProcessEnvironment &environment = QProcessEnvironment::systemEnvironment());
// The same wait, for a program the test started itself, e.g. beside another it runs.
ProgramRun finishedRun(QProcess &process);

// The kurvo built beside the tests, and a run of it.
QString kurvoProgram();
ProgramRun runKurvo(const QStringList &arguments,
                    const QProcessEnvironment &environment = QProcessEnvironment::systemEnvironment());

// This process's environment without a display of any kind and without a platform or a
// scale chosen, as over SSH or in a script.
QProcessEnvironment withoutDisplay();

} // namespace kurvo::testing
