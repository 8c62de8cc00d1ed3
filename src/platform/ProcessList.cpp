#include "platform/ProcessList.h"

namespace {

// The system names each process's executable by its resolved path, which
// ends in the file's own name.
bool hasFileName(QStringView path, QStringView name) {
    return path.size() > name.size() && path.endsWith(name) &&
           path.at(path.size() - name.size() - 1) == QLatin1Char('/');
}

} // namespace

QList<qint64> ProcessList::runningFile(const QList<RunningProcess>& processes, const QString& file,
                                       qsizetype atMost) {
    QList<qint64> result;
    if (file.isEmpty() || atMost == 0)
        return result;
    const QStringView name = QStringView(file).mid(file.lastIndexOf(QLatin1Char('/')) + 1);
    for (const RunningProcess& process : processes) {
        if (!hasFileName(process.executable, name) || !runsFile(process.pid, file))
            continue;
        result.append(process.pid);
        if (result.size() == atMost)
            break;
    }
    return result;
}
