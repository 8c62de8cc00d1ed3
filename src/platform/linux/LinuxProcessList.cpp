#include "platform/ProcessList.h"

#include <QDir>
#include <QFile>

#include <csignal>
#include <sys/types.h>

namespace {

// Reads /proc: the executable of each process is the target of its exe link.
class ProcProcessList final : public ProcessList {
public:
    QList<RunningProcess> processes() override
    {
        QList<RunningProcess> result;
        const QStringList entries = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
        for (const QString& entry : entries) {
            bool isPid = false;
            const qint64 pid = entry.toLongLong(&isPid);
            if (!isPid)
                continue;
            const QString exe = QFile::symLinkTarget(QStringLiteral("/proc/") + entry + QStringLiteral("/exe"));
            if (exe.isEmpty())
                continue; // gone, a kernel thread, or not ours to read
            result.append({pid, exe});
        }
        return result;
    }

    bool requestQuit(qint64 pid) override
    {
        return pid > 0 && ::kill(static_cast<pid_t>(pid), SIGTERM) == 0;
    }
};

} // namespace

template <>
ProcessList& Seam<ProcessList>::defaultInstance()
{
    static ProcProcessList instance;
    return instance;
}
