#pragma once

#include <QByteArray>
#include <QList>

#include <sys/types.h>

// The processes whose parent is parent, by the parent's number in each
// /proc/PID/stat; with a name, only those whose command is that name (as
// "xmp-reader"). Processes that end while the list is read are left out.
QList<pid_t> childProcesses(pid_t parent, const QByteArray& name = {});
