#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "QtPrinters.h"

#include "HostileNames.h"
#include "catalogue/ShellPath.h"

namespace {

// What /bin/sh makes of the given words: each argument it ends up with,
// terminated by NUL.
QByteArray shellWords(const QString& words, const QString& workingDir) {
    QProcess sh;
    sh.setWorkingDirectory(workingDir);
    sh.start(QStringLiteral("/bin/sh"),
             {QStringLiteral("-c"), QStringLiteral("printf '%s\\0' ") + words});
    sh.waitForFinished();
    return sh.readAllStandardOutput();
}

TEST(ShellPath, PlainPathsStayAsTheyAre) {
    EXPECT_EQ(ShellPath(QStringLiteral("/Users/u/a-b_c.d+e,f:g@h%i.ai")),
              QStringLiteral("/Users/u/a-b_c.d+e,f:g@h%i.ai"));
    EXPECT_EQ(ShellPath(QStringLiteral("/Users/u/My Poster.ai")),
              QStringLiteral("/Users/u/My\\ Poster.ai"));
    EXPECT_EQ(ShellPath(QStringLiteral("/a/new\nline")), QStringLiteral("/a/new'\n'line"));
    EXPECT_EQ(ShellPath(QStringLiteral("-x")), QStringLiteral("./-x"));
    EXPECT_EQ(ShellPath(QString()), QStringLiteral("''"));
    EXPECT_EQ(ShellPath(QStringLiteral("/a/b ")), QStringLiteral("/a/b\\ ''"));
}

TEST(ShellPath, EveryHostilePathIsOneWordThatTheShellGivesBackUnchanged) {
    QTemporaryDir dir; // PWNED files would land here if anything ran
    for (const QString& name : hostileNames()) {
        const QString path = QStringLiteral("/tmp/x/") + name;
        const QByteArray words = shellWords(ShellPath(path) + ' ' + ShellPath(name), dir.path());
        const QString relative = name.startsWith('-') ? QStringLiteral("./") + name : name;
        EXPECT_EQ(words, path.toUtf8() + '\0' + relative.toUtf8() + '\0') << qPrintable(name);
    }
    EXPECT_TRUE(QDir(dir.path()).isEmpty()) << "a name ran a command";
}

} // namespace
