// Fuzz target of the shell path, the form in which a path reaches /bin/sh in
// the launch command: two paths made of the input, quoted, joined with a
// blank and trimmed as the launch does, must come back from the shell as
// exactly their bytes, as two words, and nothing else may run. The shell
// runs in an empty folder with no PATH, so a quoting fault cannot start a
// program.
#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include "catalogue/ShellPath.h"

namespace {

void check(bool condition) {
    if (!condition)
        std::abort();
}

// What the shell prints for the command line; printf ends each word with a
// zero byte, which no path can hold.
QByteArray runShell(const QByteArray& line, const QByteArray& folder) {
    int out[2];
    check(::pipe(out) == 0);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", 0, 0);
    const QByteArray script = "cd " + folder + " || exit 99\n" + line;
    char* argv[] = {const_cast<char*>("sh"), const_cast<char*>("-c"),
                    const_cast<char*>(script.constData()), nullptr};
    char* envp[] = {const_cast<char*>("PATH=/nonexistent"), const_cast<char*>("LC_ALL=C"), nullptr};
    pid_t pid = 0;
    check(posix_spawn(&pid, "/bin/sh", &actions, nullptr, argv, envp) == 0);
    posix_spawn_file_actions_destroy(&actions);
    ::close(out[1]);
    QByteArray printed;
    char buffer[4096];
    // libFuzzer's timer interrupts system calls now and then.
    for (;;) {
        const ssize_t got = ::read(out[0], buffer, sizeof buffer);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            break;
        printed.append(buffer, got);
    }
    ::close(out[0]);
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0)
        check(errno == EINTR);
    check(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    return printed;
}

// The word the shell must give back: a leading "-" gets "./" in front.
QByteArray expected(const QString& path) {
    const QByteArray bytes = path.toUtf8();
    if (bytes.isEmpty())
        return bytes;
    return bytes.startsWith('-') ? "./" + bytes : bytes;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static QTemporaryDir dir;
    static const QByteArray folder = ShellPath(dir.path()).toUtf8();
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    if (bytes.contains('\0') || bytes.size() > 4096)
        return 0; // no path holds a zero byte
    // The input is two paths, split at its first line feed or in the middle.
    qsizetype split = bytes.indexOf('\n');
    const qsizetype skip = split < 0 ? 0 : 1;
    if (split < 0)
        split = bytes.size() / 2;
    const QString first = QString::fromUtf8(bytes.left(split));
    const QString second = QString::fromUtf8(bytes.mid(split + skip));

    const QString line = (QStringLiteral("printf '%s\\0' ") + ShellPath(first) + QLatin1Char(' ') +
                          ShellPath(second))
                             .trimmed();
    const QByteArray printed = runShell(line.toUtf8(), folder);
    check(printed == expected(first) + '\0' + expected(second) + '\0');
    return 0;
}
