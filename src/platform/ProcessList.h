#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>
#include <vector>

#include "outside/ProcessTable.h"
#include "outside/ProgramFile.h"
#include "platform/Seam.h"

struct RunningProcess {
    qint64 pid = 0;
    // Absolute path of the process's executable as the system reports it
    // (links resolved).
    QString executable;
};

// What tells one run of a program from another: who runs it, the file it
// runs (the same file whatever path started it), and for how long.
struct ProcessDetails {
    uint user = 0;        // the user the process runs as
    quint64 device = 0;   // the executable file's device
    quint64 inode = 0;    // and inode
    qint64 runningMs = 0; // time since the process was started
    bool stopped = false; // stopped or held by a debugger: does nothing now
};

// The running processes of this machine (on Linux, ProcessTable's walk of
// /proc in the program's own types).
class ProcessList : public Seam<ProcessList> {
public:
    // Every process whose executable can be read; processes that vanish
    // during the walk are passed over.
    virtual QList<RunningProcess> processes() = 0;
    // True when the process runs the very file (ProgramFile): the same
    // file, not merely one of the same name or path, as its executable or,
    // for a script, as the program its interpreter was handed.
    virtual bool runs(qint64 pid, const ProgramFile& program) = 0;
    // The same for the file at the path; false when it is no regular file.
    bool runsFile(qint64 pid, const QString& file);
    // The details of one process; nothing when it is gone or not ours to
    // read.
    virtual std::optional<ProcessDetails> details(qint64 pid) = 0;
    // The environment the process was started with, as "NAME=value"
    // entries (changes the process made since do not show); nothing when it
    // is gone or not ours to read.
    virtual std::optional<QList<QByteArray>> environment(qint64 pid) = 0;
    // Sends the standard quit request (SIGTERM on Linux) to the process,
    // but only while it still runs that file (as runsFile tells: for a
    // script, as the program its interpreter was handed), so that a process
    // id taken over by another program is never signalled. False when the
    // process is gone, runs something else, or cannot be asked.
    virtual bool requestQuit(qint64 pid, const QString& file) = 0;

    // Starts of this program's own file: watchOwnStarts() begins noting
    // them anew (the first call begins the watch) and tells whether one may
    // have come since the watch began before, and ownStartSinceWatch()
    // whether one may have come since it began now (each true whenever that
    // cannot be told); endOwnStartWatch() ends the watch for good. A list
    // that cannot note them counts a start at every look.
    virtual bool watchOwnStarts() { return true; }
    virtual bool ownStartSinceWatch() { return true; }
    virtual void endOwnStartWatch() {}

    // Of the processes of a walk, those that run this very file (a path
    // with its links resolved), at most atMost of them when it is not
    // negative. Only processes whose executable bears the file's name, or
    // for a script its interpreter's, are asked whether they run that
    // file: the others cost a string comparison and no system call. (A
    // hard link of another name is not looked for.)
    QList<qint64> runningFile(const QList<RunningProcess>& processes, const QString& file,
                              qsizetype atMost = -1);

    // A walk of /proc (ProcessTable's) in the program's own types.
    static QList<RunningProcess> fromWalk(const std::vector<ProcessTable::Entry>& walk);
};
