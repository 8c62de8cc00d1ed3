#pragma once

#include <QString>
#include <QStringList>

#include "platform/Seam.h"

// Running AppleScript. On Linux our stand-in understands the forms the
// program sends (quitting an application) and runs a compiled script file
// as a POSIX shell script with its arguments.
class Scripts : public Seam<Scripts> {
public:
    struct Result {
        bool ok = false;
        QString text; // the script's result text, or the error message
    };
    // Compiles and runs script source.
    virtual Result runSource(const QString& source) = 0;
    // Runs a compiled script file with the given parameters.
    virtual Result runCompiled(const QString& scriptPath, const QStringList& parameters) = 0;
};
