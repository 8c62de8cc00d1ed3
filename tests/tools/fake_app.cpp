// Stands in for Illustrator and Photoshop in test bundles. Each start
// appends one line to a log: a JSON object with the process id, the
// executable, the arguments (so that any file name survives) and the PATH it
// was given. The log is
// the file named by FAKE_APP_LOG, else "<executable>.log" next to the
// executable. The program then runs until it receives SIGTERM; it ignores
// SIGTERM (and must be killed) when FAKE_APP_REFUSE_QUIT is set or a file
// "<executable>.refuse-quit" lies next to it.
#include <QByteArray>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <csignal>
#include <cstdio>
#include <unistd.h>

int main(int argc, char** argv) {
    const QString self = QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath();
    QString logPath = qEnvironmentVariable("FAKE_APP_LOG");
    if (logPath.isEmpty())
        logPath = self + QStringLiteral(".log");
    const bool refuseQuit = qEnvironmentVariableIsSet("FAKE_APP_REFUSE_QUIT") ||
                            QFileInfo::exists(self + QStringLiteral(".refuse-quit"));

    // Block SIGTERM before announcing the start, so a quit request that
    // follows the log line at once is never lost.
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, SIGTERM);
    sigaddset(&set, SIGINT);
    sigprocmask(SIG_BLOCK, &set, nullptr);

    QJsonArray arguments;
    for (int i = 1; i < argc; ++i)
        arguments.append(QString::fromUtf8(argv[i]));
    const QJsonObject record{{QStringLiteral("pid"), static_cast<qint64>(getpid())},
                             {QStringLiteral("exe"), self},
                             {QStringLiteral("args"), arguments},
                             {QStringLiteral("path"), qEnvironmentVariable("PATH")}};
    QFile log(logPath);
    if (!log.open(QIODevice::Append | QIODevice::WriteOnly)) {
        std::fprintf(stderr, "fake_app: cannot write %s\n", qPrintable(logPath));
        return 2;
    }
    log.write(QJsonDocument(record).toJson(QJsonDocument::Compact) + '\n');
    log.close();

    for (;;) {
        int signal = 0;
        if (sigwait(&set, &signal) != 0)
            return 3;
        if (!refuseQuit)
            return 0;
    }
}
