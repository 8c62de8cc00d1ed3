/*
 * Lists child processes by scanning /proc and reading each entry's stat line for its parent id
 * and, optionally, its command name.
 */
#include "mock/ChildProcesses.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

QList<pid_t> childProcesses(pid_t parent, const QByteArray& name) {
    QList<pid_t> children;
    QDirIterator processes(QStringLiteral("/proc"), QDir::Dirs | QDir::NoDotAndDotDot);
    while (processes.hasNext()) {
        const QString process = processes.next();
        QFile stat(process + QStringLiteral("/stat"));
        // Entries that are not processes, or that ended meanwhile, have no readable stat and are
        // skipped.
        if (!stat.open(QIODevice::ReadOnly))
            continue;
        const QByteArray line = stat.readAll();
        // The command in parentheses may contain spaces or ')', so splitting starts after the last
        // ')' plus ") "; field 0 is the state and field 1 the parent pid.
        const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
        if (fields.size() > 1 && fields.at(1).toLongLong() == parent &&
            (name.isEmpty() || line.contains("(" + name + ")")))
            children.append(static_cast<pid_t>(QFileInfo(process).fileName().toLongLong()));
    }
    return children;
}
