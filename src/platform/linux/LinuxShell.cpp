#include "platform/Shell.h"

#include "platform/AppHost.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QTemporaryFile>

#include <functional>
#include <memory>

#include "outside/PrivateFolder.h"
#include "outside/RuntimeFolder.h"

namespace {

QString privateFolderIn(const QString& parent) {
    return parent.isEmpty() ? QString()
                            : QFile::decodeName(QByteArray::fromStdString(
                                  PrivateFolder::in(QFile::encodeName(parent).toStdString())));
}

// The command file, in the first folder that takes it: the user's
// temporary folder, /tmp, or failing both (missing, unwritable, full) a
// private folder of the user's own. Null with the reason when none does.
std::unique_ptr<QTemporaryFile> commandFile(const QByteArray& bytes, QString& error) {
    const std::function<QString()> folders[] = {
        [] {
            return QFile::decodeName(QByteArray::fromStdString(RuntimeFolder::temporaryFolder()));
        },
        [] { return QStringLiteral("/tmp"); },
        [] {
            return privateFolderIn(
                QFile::decodeName(QByteArray::fromStdString(RuntimeFolder::forThisUser())));
        },
        [] {
            const QString cache =
                QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation);
            return cache.isEmpty() || !QDir().mkpath(cache) ? QString() : privateFolderIn(cache);
        },
    };
    for (const std::function<QString()>& folder : folders) {
        const QString path = folder();
        if (path.isEmpty())
            continue;
        auto file =
            std::make_unique<QTemporaryFile>(path + QStringLiteral("/tavi-ai-command-XXXXXX.sh"));
        if (file->open() && file->write(bytes) == bytes.size() && file->flush())
            return file;
        error = file->errorString();
    }
    return nullptr;
}

// Runs the command line with /bin/sh, the program's helper tools (open,
// sw_vers, xattr) first on the PATH. The command line reaches the shell as
// a script file rather than as the argument of -c: Linux limits a single
// argument to 128 KiB, and a launch with thousands of documents is longer.
// The shell reads the file as it would read the argument; the commands get
// an empty standard input. Standard output and standard error stay apart:
// what the shell or the loader complains of is never taken for an answer.
class PosixShell final : public Shell {
public:
    Result run(const QString& commandLine) override {
        Result result;
        const std::unique_ptr<QTemporaryFile> script =
            commandFile(commandLine.toUtf8() + '\n', result.errors);
        if (!script) {
            result.exitCode = -1;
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
        process.setStandardInputFile(QProcess::nullDevice());
        process.start(QStringLiteral("/bin/sh"), {script->fileName()});
        if (!process.waitForStarted()) {
            result.exitCode = -1;
            result.errors = process.errorString();
            return result;
        }
        process.waitForFinished(-1);
        result.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
        result.output = QString::fromUtf8(process.readAllStandardOutput());
        result.errors = QString::fromUtf8(process.readAllStandardError());
        return result;
    }
};

} // namespace

template <> Shell& Seam<Shell>::defaultInstance() {
    static PosixShell instance;
    return instance;
}
