#include "platform/Shell.h"

#include "platform/AppHost.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>

namespace {

// Runs the command line with /bin/sh, the program's helper tools (open,
// sw_vers, xattr) first on the PATH.
class PosixShell final : public Shell {
public:
    Result run(const QString& commandLine) override
    {
        QProcess process;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        const QString helpers = QDir::cleanPath(
            QFileInfo(AppHost::instance().executablePath()).absolutePath() + QStringLiteral("/../Helpers"));
        if (QFileInfo(helpers).isDir())
            env.insert(QStringLiteral("PATH"), helpers + QLatin1Char(':') + env.value(QStringLiteral("PATH")));
        process.setProcessEnvironment(env);
        process.setProcessChannelMode(QProcess::MergedChannels);
        process.start(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), commandLine});
        Result result;
        if (!process.waitForStarted()) {
            result.exitCode = -1;
            return result;
        }
        process.closeWriteChannel();
        process.waitForFinished(-1);
        result.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
        result.output = QString::fromUtf8(process.readAll());
        return result;
    }
};

} // namespace

template <>
Shell& Seam<Shell>::defaultInstance()
{
    static PosixShell instance;
    return instance;
}
