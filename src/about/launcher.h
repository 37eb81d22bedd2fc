#pragma once

#include <QString>

namespace kurvo::about {

// Starts a program by its path, with no arguments and without waiting for it.
// A program that cannot be started throws kurvo::Failure.
class Launcher {
public:
    virtual ~Launcher() = default;
    virtual void start(const QString &program) = 0;
};

// Starts the program as a process of its own, never through a shell.
class ProcessLauncher : public Launcher {
public:
    void start(const QString &program) override;
};

} // namespace kurvo::about
