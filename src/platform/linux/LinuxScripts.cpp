#include "platform/Scripts.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include "outside/BundleMainExecutable.h"
#include "platform/ProcessList.h"
#include "platform/RecentProcesses.h"

namespace {

// Reads the one script form the program sends to quit an application:
//     quit application (POSIX path of "PATH")
// PATH is an AppleScript string literal in which only \" and \\ are escapes,
// so no folder name can end the literal early. Anything else is refused.
bool parseQuitApplication(const QString& source, QString& path) {
    static const QString prefix = QStringLiteral("quit application (POSIX path of \"");
    static const QString suffix = QStringLiteral(")");
    if (!source.startsWith(prefix))
        return false;
    QString literal;
    qsizetype i = prefix.size();
    for (;; ++i) {
        if (i >= source.size())
            return false; // the literal never ends
        const QChar c = source.at(i);
        if (c == QLatin1Char('"'))
            break;
        if (c == QLatin1Char('\\')) {
            if (i + 1 >= source.size())
                return false;
            const QChar next = source.at(i + 1);
            if (next != QLatin1Char('"') && next != QLatin1Char('\\'))
                return false;
            literal.append(next);
            ++i;
            continue;
        }
        literal.append(c);
    }
    if (source.mid(i + 1) != suffix || literal.isEmpty())
        return false;
    path = literal;
    return true;
}

struct QuitRequests {
    int asked = 0;   // processes that run the bundle's executable
    int refused = 0; // of those, the ones the request did not reach
};

// Sends the standard quit request to every process that runs the bundle's
// own executable, found by a fresh walk: the processes the running test
// counts as that version, and no other.
QuitRequests quitBundle(const QString& bundle) {
    QuitRequests sent;
    const QString executable = QFile::decodeName(QByteArray::fromStdString(
        BundleMainExecutable::resolved(QFile::encodeName(bundle).toStdString())));
    if (!executable.isEmpty()) {
        ProcessList& list = ProcessList::instance();
        for (const qint64 pid : list.runningFile(*RecentProcesses::fresh(), executable)) {
            ++sent.asked;
            if (!list.requestQuit(pid, executable))
                ++sent.refused;
        }
    }
    RecentProcesses::drop();
    return sent;
}

// Our stand-in for AppleScript. Source scripts: only quitting an application
// by its bundle path, which sends the standard quit request to the processes
// that run that bundle's own executable. Compiled scripts are POSIX shell
// scripts on Linux, run with their parameters; their standard output is the
// result text.
class PosixScripts final : public Scripts {
public:
    Result runSource(const QString& source) override {
        QString path;
        if (!parseQuitApplication(source, path))
            return {false, QStringLiteral("script not understood: ") + source.left(200)};
        const QFileInfo bundle(path);
        if (!bundle.isAbsolute() || !bundle.exists())
            return {false, QStringLiteral("no application at ") + path};
        const QuitRequests sent = quitBundle(bundle.absoluteFilePath());
        if (sent.asked > 0 && sent.refused == sent.asked)
            return {false, QStringLiteral("the application refused the quit request")};
        return {true, QString()};
    }

    Result runCompiled(const QString& scriptPath, const QStringList& parameters) override {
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

template <> Scripts& Seam<Scripts>::defaultInstance() {
    static PosixScripts instance;
    return instance;
}
