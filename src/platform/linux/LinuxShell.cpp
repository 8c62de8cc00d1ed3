#include "platform/Shell.h"

#include "platform/AppHost.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryFile>

namespace {

// Runs the command line with /bin/sh, the program's helper tools (open,
// sw_vers, xattr) first on the PATH. The command line reaches the shell as
// a script file rather than as the argument of -c: Linux limits a single
// argument to 128 KiB, and a launch with thousands of documents is longer.
// The shell reads the file as it would read the argument; the commands get
// an empty standard input.
class PosixShell final : public Shell {
public:
    Result run(const QString& commandLine) override {
        Result result;
        QTemporaryFile script(QDir::tempPath() + QStringLiteral("/tavi-ai-command-XXXXXX.sh"));
        if (!script.open()) {
            result.exitCode = -1;
            result.output = script.errorString();
            return result;
        }
        const QByteArray bytes = commandLine.toUtf8() + '\n';
        if (script.write(bytes) != bytes.size() || !script.flush()) {
            result.exitCode = -1;
            result.output = script.errorString();
            return result;
        }

        QProcess process;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        const QString helpers =
            QDir::cleanPath(QFileInfo(AppHost::instance().executablePath()).absolutePath() +
                            QStringLiteral("/../Helpers"));
        if (QFileInfo(helpers).isDir())
            env.insert(QStringLiteral("PATH"),
                       helpers + QLatin1Char(':') + env.value(QStringLiteral("PATH")));
        process.setProcessEnvironment(env);
        process.setProcessChannelMode(QProcess::MergedChannels);
        process.setStandardInputFile(QProcess::nullDevice());
        process.start(QStringLiteral("/bin/sh"), {script.fileName()});
        if (!process.waitForStarted()) {
            result.exitCode = -1;
            result.output = process.errorString();
            return result;
        }
        process.waitForFinished(-1);
        result.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
        result.output = QString::fromUtf8(process.readAll());
        return result;
    }
};

} // namespace

template <> Shell& Seam<Shell>::defaultInstance() {
    static PosixShell instance;
    return instance;
}
