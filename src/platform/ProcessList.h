#pragma once

#include <QList>
#include <QString>

#include "platform/Seam.h"

struct RunningProcess {
    qint64 pid = 0;
    // Absolute path of the process's executable.
    QString executable;
};

// The running processes of this machine.
class ProcessList : public Seam<ProcessList> {
public:
    // Every process whose executable can be read; processes that vanish
    // during the walk are passed over.
    virtual QList<RunningProcess> processes() = 0;
    // Sends the standard quit request to one process (SIGTERM on Linux).
    virtual bool requestQuit(qint64 pid) = 0;
};
