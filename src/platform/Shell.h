#pragma once

#include <QString>

#include "platform/Seam.h"

// Synchronous shell commands: the command line is run by /bin/sh with the
// program's helper tools first on the PATH, and the call returns when the
// command has ended. The helper tools give the applications they start the
// PATH without their folder, so that only the program's own commands find
// them.
class Shell : public Seam<Shell> {
public:
    struct Result {
        int exitCode = 0;
        QString output; // standard output: the command's answer
        QString errors; // standard error, and why a command could not run
    };
    virtual Result run(const QString& commandLine) = 0;
};
