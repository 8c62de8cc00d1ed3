#pragma once

#include <QList>
#include <QString>

#include "platform/Seam.h"

struct RunningProcess {
    qint64 pid = 0;
    // Absolute path of the process's executable as the system reports it
    // (links resolved).
    QString executable;
};

// The running processes of this machine.
class ProcessList : public Seam<ProcessList> {
public:
    // Every process whose executable can be read; processes that vanish
    // during the walk are passed over.
    virtual QList<RunningProcess> processes() = 0;
    // True when the process runs the very file at the path: the same file,
    // not merely one of the same name or path.
    virtual bool runsFile(qint64 pid, const QString& file) = 0;
    // Sends the standard quit request (SIGTERM on Linux) to the process,
    // but only while it still runs that file, so that a process id taken
    // over by another program is never signalled. False when the process
    // is gone, runs something else, or cannot be asked.
    virtual bool requestQuit(qint64 pid, const QString& file) = 0;
};
