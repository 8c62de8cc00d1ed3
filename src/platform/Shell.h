#pragma once

#include <QString>

#include "platform/Seam.h"

// Synchronous shell commands: the command line is run by /bin/sh -c with the
// program's helper tools first on the PATH, and the call returns when the
// command has ended.
class Shell : public Seam<Shell> {
public:
    struct Result {
        int exitCode = 0;
        QString output; // standard output, then standard error
    };
    virtual Result run(const QString& commandLine) = 0;
};
