/*
 * Matches running processes against a program file, and turns a raw /proc walk into RunningProcess
 * entries. runsFile and runningFile resolve the path to a ProgramFile and leave the real check to
 * the virtual runs. fromWalk decodes each distinct executable path only once.
 */
#include "platform/ProcessList.h"

#include <QFile>
#include <QStringList>

#include <algorithm>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

namespace {

// Looks paths up by their bytes, without a copy.
struct PathHash {
    using is_transparent = void;
    // Hashes stored keys and looked-up text the same way, so that with std::equal_to<> the map is
    // searched without building a key.
    size_t operator()(std::string_view path) const { return std::hash<std::string_view>()(path); }
};

// The system names each process's executable by its resolved path, which
// ends in the file's own name.
bool hasFileName(QStringView path, QStringView name) {
    // A '/' must come before the name: for "sh", "/bin/bash" ends in "sh" but has 'a' before it
    // and fails, while "/bin/sh" passes.
    return path.size() > name.size() && path.endsWith(name) &&
           path.at(path.size() - name.size() - 1) == QLatin1Char('/');
}

std::optional<ProgramFile> programAt(const QString& file) {
    // An empty path gives nothing without asking ProgramFile; otherwise the path goes in the file
    // system's own encoding.
    return file.isEmpty() ? std::nullopt : ProgramFile::at(QFile::encodeName(file).toStdString());
}

} // namespace

bool ProcessList::runsFile(qint64 pid, const QString& file) {
    const std::optional<ProgramFile> program = programAt(file);
    return program && runs(pid, *program);
}

QList<qint64> ProcessList::runningFile(const QList<RunningProcess>& processes, const QString& file,
                                       qsizetype atMost) {
    QList<qint64> result;
    // An atMost of 0 gives an empty list at once, without resolving the file.
    const std::optional<ProgramFile> program = atMost == 0 ? std::nullopt : programAt(file);
    if (!program)
        return result;
    QStringList names;
    for (const std::string& name : program->executableNames())
        names.append(QFile::decodeName(QByteArray::fromStdString(name)));
    for (const RunningProcess& process : processes) {
        const bool named = std::any_of(names.begin(), names.end(), [&](const QString& name) {
            return hasFileName(process.executable, name);
        });
        if (!named || !runs(process.pid, *program))
            continue;
        result.append(process.pid);
        // Only a non-negative atMost can equal the size, which is at least 1 here; -1 never stops
        // the loop.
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
