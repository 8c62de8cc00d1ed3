#include "platform/ProcessList.h"

#include <QFile>

#include <string>
#include <string_view>
#include <unordered_map>

namespace {

// Looks paths up by their bytes, without a copy.
struct PathHash {
    using is_transparent = void;
    size_t operator()(std::string_view path) const { return std::hash<std::string_view>()(path); }
};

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

QList<RunningProcess> ProcessList::fromWalk(const std::vector<ProcessTable::Entry>& walk) {
    QList<RunningProcess> result;
    result.reserve(qsizetype(walk.size()));
    // Many processes run the same file (shells, workers, a build's
    // compilers): each path is decoded once and its text shared.
    std::unordered_map<std::string, QString, PathHash, std::equal_to<>> names;
    for (const ProcessTable::Entry& process : walk) {
        auto name = names.find(process.executable);
        if (name == names.end())
            name = names
                       .emplace(process.executable,
                                QFile::decodeName(QByteArray(process.executable.data(),
                                                             qsizetype(process.executable.size()))))
                       .first;
        result.append({process.pid, name->second});
    }
    return result;
}
