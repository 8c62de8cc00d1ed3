/*
 * Checks ShellPath's quoting in two ways: against literal expected strings, and by handing quoted
 * paths to /bin/sh and reading back exactly the arguments it produced. shellWords runs sh -c with
 * a printf that prints each argument followed by a NUL, so a word that was split, joined or
 * altered shows up as a byte difference. The shell runs in a fresh temporary folder, and each test
 * checks that the folder is still empty afterwards, so any name that ran a command and created a
 * file is caught.
 */
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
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
    // The words are appended unquoted so the shell parses them itself; printf reuses its format
    // once per argument, giving one NUL-terminated entry per word.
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
    // A leading dash gets "./" in front, so a command receiving the word cannot read it as an
    // option.
    EXPECT_EQ(ShellPath(QStringLiteral("-x")), QStringLiteral("./-x"));
    EXPECT_EQ(ShellPath(QString()), QStringLiteral("''"));
    // A trailing space is escaped and then followed by an empty quoted pair, so the word does not
    // end in a bare space.
    EXPECT_EQ(ShellPath(QStringLiteral("/a/b ")), QStringLiteral("/a/b\\ ''"));
}

TEST(ShellPath, EveryHostilePathIsOneWordThatTheShellGivesBackUnchanged) {
    QTemporaryDir dir; // PWNED files would land here if anything ran
    for (const QString& name : hostileNames()) {
        const QString path = QStringLiteral("/tmp/x/") + name;
        const QByteArray words = shellWords(ShellPath(path) + ' ' + ShellPath(name), dir.path());
        // The bare name comes back with "./" whenever it starts with '-', as ShellPath turned "-x"
        // into "./-x" above.
        const QString relative = name.startsWith('-') ? QStringLiteral("./") + name : name;
        EXPECT_EQ(words, path.toUtf8() + '\0' + relative.toUtf8() + '\0') << qPrintable(name);
    }
    EXPECT_TRUE(QDir(dir.path()).isEmpty()) << "a name ran a command";
}

TEST(ShellPath, RandomPathsSurviveTheShell) {
    // Every printable ASCII character, the white space a trim would take,
    // and a few non-ASCII ones, at random places; a fixed seed keeps
    // failures repeatable.
    QString alphabet = QStringLiteral("\t\n\r\v\f\u00A0\u3000é日");
    for (char16_t c = 0x20; c < 0x7F; ++c)
        alphabet += QChar(c);
    QRandomGenerator random(4711);
    QStringList paths;
    QString words;
    for (int i = 0; i < 300; ++i) {
        QString path = QStringLiteral("/p/");
        const int length = 1 + random.bounded(12);
        for (int j = 0; j < length; ++j)
            path += alphabet.at(random.bounded(alphabet.size()));
        paths.append(path);
        words += ShellPath(path) + QLatin1Char(' ');
    }
    QTemporaryDir dir;
    QByteArray expected;
    for (const QString& path : paths)
        expected += path.toUtf8() + '\0';
    // trimmed() drops only the separator after the last word; the shell ignores trailing unquoted
    // space anyway, so the expected bytes are just the 300 paths in order.
    EXPECT_EQ(shellWords(words.trimmed(), dir.path()), expected);
    EXPECT_TRUE(QDir(dir.path()).isEmpty());
}

} // namespace
