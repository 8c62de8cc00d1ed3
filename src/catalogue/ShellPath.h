#pragma once

#include <QFileInfo>
#include <QString>

// A path as one word of a POSIX shell command line: every character the
// shell would interpret is preceded by a backslash; a line feed, which a
// backslash would turn into a line continuation, is written inside single
// quotes. A relative path that starts with "-" gets "./" in front, so that
// no command takes it for an option. A path that ends in white space ends
// in '' so that trimming a joined line of paths keeps it whole. The empty
// path gives ''.
QString ShellPath(const QString& nativePath);

// The shell path of a file item's absolute path.
QString ShellPath(const QFileInfo& file);
