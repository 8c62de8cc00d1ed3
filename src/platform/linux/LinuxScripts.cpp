#include "platform/Scripts.h"

#include <QFileInfo>
#include <QProcess>

namespace {

// Compiled scripts are POSIX shell scripts on Linux, run with their
// parameters; their standard output is the result text.
class PosixScripts final : public Scripts {
public:
    Result runSource(const QString& source) override
    {
        return {false, QStringLiteral("script not understood: ") + source.left(200)};
    }

    Result runCompiled(const QString& scriptPath, const QStringList& parameters) override
    {
        if (!QFileInfo(scriptPath).isFile())
            return {false, QStringLiteral("no script at ") + scriptPath};
        QProcess process;
        process.start(QStringLiteral("/bin/sh"), QStringList{scriptPath} + parameters);
        if (!process.waitForStarted())
            return {false, process.errorString()};
        process.closeWriteChannel();
        process.waitForFinished(-1);
        const QString out = QString::fromUtf8(process.readAllStandardOutput()).trimmed();
        const bool ok = process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
        return {ok, ok ? out : QString::fromUtf8(process.readAllStandardError()).trimmed()};
    }
};

} // namespace

template <>
Scripts& Seam<Scripts>::defaultInstance()
{
    static PosixScripts instance;
    return instance;
}
