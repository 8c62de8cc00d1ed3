// What a start is given: every argument is a document, whatever it looks
// like and whatever its bytes; thousands of long paths still make one
// launch; a launch that fails is reported.
#include <QStandardPaths>

#include <sys/types.h>

#include "e2e/shell/EndToEndFixture.h"

namespace {

class ArgumentsEndToEnd : public ShellEndToEnd {
protected:
    // Every folder on the way to the file lets others through, and the file
    // lets them run it.
    static bool othersMayRun(const QString& file) {
        struct stat info {};
        if (::stat(QFile::encodeName(file).constData(), &info) != 0 || !(info.st_mode & S_IXOTH))
            return false;
        for (QDir folder = QFileInfo(file).dir(); !folder.isRoot(); folder.cdUp()) {
            if (::stat(QFile::encodeName(folder.absolutePath()).constData(), &info) != 0 ||
                !(info.st_mode & S_IXOTH))
                return false;
        }
        return true;
    }

    QByteArray docsBytes() const { return QFile::encodeName(path("docs")); }

    QStringList alerts() const {
        QStringList lines;
        for (const QString& line : log()) {
            if (line.startsWith(QLatin1String("alert: ")))
                lines.append(line);
        }
        return lines;
    }
};

TEST_F(ArgumentsEndToEnd, NamesThatLookLikeQtOptionsAreDocuments) {
    const QStringList names{"-reverse", "-widgetcount", "-session", "X",   "-style",
                            "X",        "-platform",    "d.ai",     "a.ai"};
    QStringList expected;
    for (const QString& name : names)
        expected.append(illustratorDocument(name, QStringLiteral("24.0.0")));
    auto process = startProcess(program(), names, environment(), path("docs"));
    ASSERT_TRUE(process->waitForFinished(120000));
    EXPECT_EQ(process->exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(process->exitCode(), 0);
    const QList<Launch> started = settledLaunches();
    ASSERT_EQ(started.size(), 1);
    EXPECT_EQ(started.first().exe, exeOf(il24));
    EXPECT_EQ(started.first().args, expected);
}

// "x\xFF.ai" read as text would be "x\uFFFD.ai", the name of another
// file: that one (an Illustrator 25 document) must never be read.
TEST_F(ArgumentsEndToEnd, ANameThatIsNotUtf8IsReportedAndNeverConfusedWithItsLookAlike) {
    const QByteArray invalid = "x\xFF.ai";
    illustratorDocumentAt(docsBytes() + '/' + invalid, QStringLiteral("24.0.0"));
    illustratorDocumentAt(docsBytes() + "/x\xEF\xBF\xBD.ai", QStringLiteral("25.0.0"));
    const QByteArray shiftJis = "\x83\x65\x83\x58\x83\x67.ai";
    illustratorDocumentAt(docsBytes() + '/' + shiftJis, QStringLiteral("24.0.0"));
    const QString ok = illustratorDocument(QStringLiteral("ok.ai"), QStringLiteral("24.0.0"));
    const QString handed =
        illustratorDocument(QStringLiteral("handed.ai"), QStringLiteral("24.0.0"));

    // Given on the command line of the first start, and handed over by a
    // second one while the first waits in a chooser window.
    illustratorDocument(QStringLiteral("old.ai"), QStringLiteral("17.0.0"));
    const QString release = path("release");
    auto first = startWithBytes({invalid, "ok.ai", "old.ai"}, environment(release), path("docs"));
    ASSERT_TRUE(waitForLog(QStringLiteral("chooser: old.ai")));
    auto second = startWithBytes({shiftJis, "handed.ai"}, environment(), path("docs"));
    ASSERT_TRUE(second->waitForFinished(120000));
    EXPECT_EQ(second->exitCode(), 0);
    ASSERT_TRUE(waitForLog(QStringLiteral("alert: The document \u201C\\x83e")));
    QFile(release).open(QIODevice::WriteOnly);
    ASSERT_TRUE(first->waitForFinished(120000));
    EXPECT_EQ(first->exitCode(), 0);

    const QString reason =
        QStringLiteral(" | Its name is not valid UTF-8, so it cannot be opened. It is skipped.");
    EXPECT_EQ(
        alerts(),
        (QStringList{
            QStringLiteral("alert: The document \u201Cx\\xFF.ai\u201D could not be read.") + reason,
            QStringLiteral(
                "alert: The document \u201C\\x83e\\x83X\\x83g.ai\u201D could not be read.") +
                reason}));
    const QList<Launch> started = settledLaunches();
    ASSERT_EQ(started.size(), 1) << "the look-alike (version 25) is never launched";
    EXPECT_EQ(started.first().exe, exeOf(il24));
    EXPECT_EQ(started.first().args, (QStringList{ok, handed}));
}

// A folder that does not let the user in hides its documents without
// making them missing. Root is let in everywhere, so as root the program
// runs as the user nobody.
TEST_F(ArgumentsEndToEnd, ADocumentBehindAFolderThatKeepsTheUserOutIsReported) {
    QProcessEnvironment env = environment();
    QString executable = program();
    QStringList asUser;
    if (::geteuid() == 0) {
        executable = QStandardPaths::findExecutable(QStringLiteral("setpriv"));
        if (executable.isEmpty())
            GTEST_SKIP() << "needs setpriv to run as another user than root";
        if (!othersMayRun(program()))
            GTEST_SKIP() << "the build folder is closed to other users";
        const uid_t nobody = 65534;
        for (const QString& folder : {work.path(), bundles.path(), path("docs")})
            ::chmod(QFile::encodeName(folder).constData(), 0755);
        for (const char* own : {"data", "runtime"})
            ASSERT_EQ(::chown(QFile::encodeName(path(own)).constData(), nobody, nobody), 0);
        for (const char* log : {"test.log", "launches.log"}) {
            QFile(path(log)).open(QIODevice::WriteOnly);
            ::chmod(QFile::encodeName(path(log)).constData(), 0666);
        }
        env.insert(QStringLiteral("HOME"), path("data"));
        asUser = {QStringLiteral("--reuid=65534"), QStringLiteral("--regid=65534"),
                  QStringLiteral("--clear-groups"), program()};
    }
    const QString closed = path("docs") + QStringLiteral("/closed");
    ASSERT_TRUE(QDir().mkpath(closed));
    const QString hidden =
        illustratorDocument(QStringLiteral("closed/in.ai"), QStringLiteral("24.0.0"));
    ASSERT_EQ(::chmod(QFile::encodeName(closed).constData(), 0), 0);
    const QString doc = illustratorDocument(QStringLiteral("a.ai"), QStringLiteral("24.0.0"));

    auto process = startProcess(executable, asUser + QStringList{hidden, doc}, env);
    ASSERT_TRUE(process->waitForFinished(120000));
    ::chmod(QFile::encodeName(closed).constData(), 0755);
    EXPECT_EQ(process->exitCode(), 0);
    EXPECT_EQ(alerts(), QStringList{QStringLiteral(
                            "alert: The document \u201Cin.ai\u201D could not be read. | A folder "
                            "on its path does not let you in. It is skipped.")});
    ASSERT_TRUE(waitForLaunches(1));
    EXPECT_EQ(launches().first().args, QStringList{doc});
}

TEST_F(ArgumentsEndToEnd, FiveThousandLongPathsMakeOneLaunch) {
    // Paths of exactly 170 bytes: their launch command is far longer than
    // the 128 KiB the system allows one argument.
    QString folder = path("docs") + QStringLiteral("/long");
    while (folder.size() < 150)
        folder += QStringLiteral("/") + QString(std::min<qsizetype>(60, 150 - folder.size()), 'f');
    ASSERT_TRUE(QDir().mkpath(folder));
    QStringList paths;
    for (int i = 0; i < 5000; ++i) {
        QString file = folder + QStringLiteral("/doc %1 ").arg(i, 4, 10, QLatin1Char('0'));
        file += QString(170 - file.size() - 3, 'x') + QStringLiteral(".ai");
        ASSERT_EQ(file.size(), 170);
        QFile out(file);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(illustratorText(QStringLiteral("24.0.0")));
        paths.append(file);
    }
    auto process = start(paths);
    ASSERT_TRUE(process->waitForFinished(240000));
    EXPECT_EQ(process->exitCode(), 0);
    const QList<Launch> started = settledLaunches();
    ASSERT_EQ(started.size(), 1);
    EXPECT_EQ(started.first().args, paths);
    EXPECT_TRUE(alerts().isEmpty()) << alerts().join(QLatin1Char('\n')).toStdString();
}

TEST_F(ArgumentsEndToEnd, ALaunchThatFailsIsReportedWithTheVersionAndTheCount) {
    TestBundles::Spec broken;
    broken.folder = QStringLiteral("Adobe Illustrator 2019");
    broken.version = QStringLiteral("23.0.0");
    broken.copyExecutable = false; // open finds nothing to start
    bundles.addBundle(broken);
    const QString a = illustratorDocument(QStringLiteral("a.ai"), QStringLiteral("23.0.0"));
    const QString b = illustratorDocument(QStringLiteral("b.ai"), QStringLiteral("23.0.0"));
    const QString c = illustratorDocument(QStringLiteral("c.ai"), QStringLiteral("24.0.0"));
    EXPECT_EQ(run({a, b, c}), 0);
    const QStringList reported = alerts();
    ASSERT_EQ(reported.size(), 1);
    EXPECT_TRUE(reported[0].startsWith(QStringLiteral(
        "alert: Illustrator CC 2019 (23.0.0) could not be launched with 2 documents. "
        "| The launch command ended with status 1.")))
        << reported[0].toStdString();
    const QList<Launch> started = settledLaunches();
    ASSERT_EQ(started.size(), 1) << "the other version is launched all the same";
    EXPECT_EQ(started.first().args, QStringList{c});
}

} // namespace

namespace {

// A name relative to a working folder that was deleted names no file the
// start can find; it is never read as a name in "/". The terminal says so,
// and whoever runs the documents, this start or the instance it hands over
// to, names it in an alert and skips it.
TEST_F(ArgumentsEndToEnd, ARelativeNameFromADeletedFolderIsSkippedWithAnAlert) {
    const QString b = illustratorDocument(QStringLiteral("b.ai"), QStringLiteral("24.0.0"));
    const QString old = illustratorDocument(QStringLiteral("old.ai"), QStringLiteral("17.0.0"));
    const QString gone = path("gone");
    const QString alert = QStringLiteral("alert: The document \u201Ca.ai\u201D could not be read.");
    enum class Case { Alone, WithOthers, HandedOver };
    for (const Case c : {Case::Alone, Case::WithOthers, Case::HandedOver}) {
        SCOPED_TRACE(int(c));
        QFile::remove(path("test.log"));
        QFile::remove(path("launches.log"));
        QFile::remove(path("release"));
        // The running instance waits in the chooser of a document of its own.
        std::unique_ptr<QProcess> instance;
        if (c == Case::HandedOver) {
            instance = start({old}, path("release"));
            ASSERT_TRUE(waitForLog(QStringLiteral("chooser: old.ai")));
        }
        ASSERT_TRUE(QDir().mkpath(gone));
        QProcess process;
        process.setProcessEnvironment(environment());
        process.setWorkingDirectory(gone);
        QStringList arguments{QStringLiteral("-c"),
                              QStringLiteral("rmdir \"$PWD\" && exec \"$0\" \"$@\""), program(),
                              QStringLiteral("a.ai")};
        if (c == Case::WithOthers)
            arguments.append(b);
        process.start(QStringLiteral("/bin/sh"), arguments);
        ASSERT_TRUE(process.waitForFinished(120000));
        EXPECT_EQ(process.exitCode(), 0);
        const QString said = QString::fromLocal8Bit(process.readAllStandardError());
        EXPECT_TRUE(
            said.contains(QStringLiteral("a.ai was not opened: the working folder is gone")))
            << said.toStdString();
        ASSERT_TRUE(waitForLog(alert)) << log().join(QLatin1Char('\n')).toStdString();
        const QStringList reported = alerts();
        ASSERT_EQ(reported.size(), 1) << reported.join(QLatin1Char('\n')).toStdString();
        EXPECT_TRUE(reported[0].contains(QStringLiteral(
            "It was given relative to a folder that no longer exists, so it cannot be found.")))
            << reported[0].toStdString();
        if (instance) {
            QFile(path("release")).open(QIODevice::WriteOnly);
            ASSERT_TRUE(instance->waitForFinished(120000));
        }
        for (const Launch& launch : launches())
            EXPECT_FALSE(launch.args.contains(QStringLiteral("/a.ai")));
        if (c == Case::WithOthers) {
            ASSERT_TRUE(waitForLaunches(1));
            EXPECT_EQ(launches().first().args, QStringList{b});
        }
    }
}

} // namespace
