// The program's XMP reader seen from outside: nothing of it stays in the
// temporary folder however a run ends, a later run removes only what ended
// runs of the user left, a temporary folder that cannot be used falls back
// as everywhere else, a SIGTERM during a reading ends the program at once,
// and a reader that cannot be started or answers nonsense is one alert.
#include <signal.h>
#include <sys/file.h>
#include <sys/types.h>
#include <unistd.h>

#include "e2e/shell/EndToEndFixture.h"

namespace {

class XmpReaderEndToEnd : public ShellEndToEnd {
protected:
    void SetUp() override {
        ShellEndToEnd::SetUp();
        ASSERT_TRUE(QDir(work.path()).mkpath(QStringLiteral("tmp")));
    }

    // The program's environment with a temporary folder of the test's own.
    QProcessEnvironment ownTemporary() const {
        QProcessEnvironment env = environment();
        env.insert(QStringLiteral("TMPDIR"), path("tmp"));
        return env;
    }

    QStringList readerFolders() const {
        return QDir(path("tmp"))
            .entryList({QStringLiteral("tavi-ai-xmp-*")},
                       QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot);
    }

    // Whether a reader's folder holds a name: a reading is under way.
    bool reading() const {
        for (const QString& folder : readerFolders()) {
            if (!QDir(path("tmp") + QLatin1Char('/') + folder)
                     .isEmpty(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot))
                return true;
        }
        return false;
    }

    QString document(const QString& name, const QByteArray& bytes) {
        const QString file = path("docs") + QLatin1Char('/') + name;
        QFile out(file);
        EXPECT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(bytes);
        return file;
    }

    static QByteArray illustratorEpsHead() {
        return "%!PS-Adobe-3.0 EPSF-3.0\n%%BoundingBox: 0 0 1 1\n"
               "%%Creator: Adobe Illustrator(R) 24.0\n%%AI8_CreatorVersion: 24.0.0\n"
               "%%EndComments\n";
    }

    // An EPS file the toolkit reads at once and finds no Illustrator in.
    QString plainEps() {
        return document(QStringLiteral("plain.eps"),
                        "%!PS-Adobe-3.0 EPSF-3.0\n%%BoundingBox: 0 0 1 1\n%%EndComments\n");
    }

    // An Illustrator EPS file known as one only through the toolkit: its
    // packet names the creator tool as an attribute, which no byte scan
    // reads.
    QString xmpOnlyEps(const QString& name) {
        return document(name, illustratorEpsHead() +
                                  "<?xpacket begin=\"\xef\xbb\xbf\" "
                                  "id=\"W5M0MpCehiHzreSzNTczkc9d\"?>\n"
                                  "<x:xmpmeta xmlns:x=\"adobe:ns:meta/\"><rdf:RDF "
                                  "xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\">"
                                  "<rdf:Description rdf:about=\"\" "
                                  "xmlns:xmp=\"http://ns.adobe.com/xap/1.0/\" "
                                  "xmp:CreatorTool=\"Adobe Illustrator 24.0 (Macintosh)\"/>"
                                  "</rdf:RDF></x:xmpmeta>\n<?xpacket end=\"r\"?>\n%%EOF\n");
    }

    // A document the toolkit's PostScript reader loops on for ever.
    QString loopingEps() {
        return document(QStringLiteral("marks.eps"),
                        illustratorEpsHead() +
                            QByteArray("/Creator (x) /DOCINFO pdfmark\n").repeated(40));
    }

    void timeLimit(int seconds) {
        writeSettings(QJsonObject{{QStringLiteral("UseTimeLimit"), true},
                                  {QStringLiteral("TimeLimit"), seconds}});
    }

    // The program started on documents, once a reading of the toolkit is
    // under way (or the program has ended before, which the caller sees).
    std::unique_ptr<QProcess> startReading(const QStringList& documents) {
        auto process = startProcess(program(), documents, ownTemporary());
        waitUntil([&] { return reading() || !stillRunning(*process); });
        return process;
    }

    int runToItsEnd(const QString& executable, const QStringList& documents,
                    const QProcessEnvironment& env) {
        auto process = startProcess(executable, documents, env);
        EXPECT_TRUE(process->waitForFinished(120000));
        return process->exitCode();
    }

    QStringList alertsAndMessages() const {
        QStringList found;
        for (const QString& line : log()) {
            if (line.startsWith(QLatin1String("alert:")) ||
                line.startsWith(QLatin1String("message:")))
                found.append(line);
        }
        return found;
    }
};

// Ten runs of each ending: normal, a SIGTERM during a reading (the program
// ends then, not at the reading's deadline a minute later), a missed
// deadline, and a kill -9 followed by one more run.
TEST_F(XmpReaderEndToEnd, NoWayARunEndsLeavesItsFolder) {
    const QString plain = plainEps();
    const QString looping = loopingEps();
    for (int round = 0; round < 10; ++round) {
        SCOPED_TRACE(round);
        writeSettings({});
        EXPECT_EQ(runToItsEnd(program(), {plain}, ownTemporary()), 0);
        EXPECT_EQ(readerFolders(), QStringList()) << "a normal end";

        timeLimit(60);
        auto terminated = startReading({looping});
        ASSERT_TRUE(stillRunning(*terminated));
        ::kill(static_cast<pid_t>(terminated->processId()), SIGTERM);
        ASSERT_TRUE(terminated->waitForFinished(20000)) << "ends at the signal";
        EXPECT_EQ(terminated->exitCode(), 0);
        EXPECT_EQ(readerFolders(), QStringList()) << "a SIGTERM";

        timeLimit(1);
        EXPECT_EQ(runToItsEnd(program(), {looping}, ownTemporary()), 0);
        EXPECT_EQ(readerFolders(), QStringList()) << "a missed deadline";

        timeLimit(60);
        auto killed = startReading({looping});
        ASSERT_TRUE(stillRunning(*killed));
        ::kill(static_cast<pid_t>(killed->processId()), SIGKILL);
        ASSERT_TRUE(killed->waitForFinished(120000));
        // Its folder stays until the last of its reader's processes has
        // gone: they share its lock, which this waits for.
        const QStringList left = readerFolders();
        ASSERT_EQ(left.size(), 1);
        const int folder = ::open(QFile::encodeName(path("tmp") + QLatin1Char('/') + left.first()),
                                  O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        ASSERT_GE(folder, 0);
        ASSERT_EQ(::flock(folder, LOCK_EX), 0);
        ::close(folder);
        writeSettings({});
        EXPECT_EQ(runToItsEnd(program(), {plain}, ownTemporary()), 0);
        EXPECT_EQ(readerFolders(), QStringList()) << "a kill -9, then a run";
    }
}

// A run removes the folders of ended runs of its user, and leaves a live
// run's (locked), another user's and a link in a folder's place.
TEST_F(XmpReaderEndToEnd, ARunRemovesOnlyWhatEndedRunsLeft) {
    const QString tmp = path("tmp") + QLatin1Char('/');
    const auto plant = [&](const QString& name) {
        EXPECT_TRUE(QDir().mkpath(tmp + name));
        EXPECT_EQ(::symlink("/proc/self/fd/9", QFile::encodeName(tmp + name + "/123.eps")), 0);
    };
    plant(QStringLiteral("tavi-ai-xmp-ended"));
    plant(QStringLiteral("tavi-ai-xmp-live"));
    const int live = ::open(QFile::encodeName(tmp + QStringLiteral("tavi-ai-xmp-live")),
                            O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    ASSERT_GE(live, 0);
    ASSERT_EQ(::flock(live, LOCK_EX), 0);
    plant(QStringLiteral("elsewhere"));
    ASSERT_TRUE(
        QFile::link(tmp + QStringLiteral("elsewhere"), tmp + QStringLiteral("tavi-ai-xmp-link")));
    QStringList kept{QStringLiteral("tavi-ai-xmp-link"), QStringLiteral("tavi-ai-xmp-live")};
    if (::geteuid() == 0) {
        plant(QStringLiteral("tavi-ai-xmp-theirs"));
        ASSERT_EQ(
            ::lchown(QFile::encodeName(tmp + QStringLiteral("tavi-ai-xmp-theirs")), 4242, 4242), 0);
        kept.append(QStringLiteral("tavi-ai-xmp-theirs"));
    }
    kept.sort();

    EXPECT_EQ(runToItsEnd(program(), {plainEps()}, ownTemporary()), 0);
    EXPECT_EQ(readerFolders(), kept);
    for (const QString& name : {QStringLiteral("tavi-ai-xmp-live"), QStringLiteral("elsewhere")}) {
        EXPECT_TRUE(QFileInfo(tmp + name + QStringLiteral("/123.eps")).isSymLink())
            << name.toStdString();
    }
    ::close(live);
}

// A temporary folder that is missing, relative or a file: the reader's
// folder goes where the rest of the program's would, and the document is
// read as with a usable one.
TEST_F(XmpReaderEndToEnd, AnUnusableTemporaryFolderFallsBack) {
    const QString eps = xmpOnlyEps(QStringLiteral("xmp-only.eps"));
    const QString file = document(QStringLiteral("not-a-folder"), "x");
    for (const QString& temporary :
         {path("tmp"), QStringLiteral("/nonexistent"), QStringLiteral("tmp"), file}) {
        SCOPED_TRACE(temporary.toStdString());
        QProcessEnvironment env = environment();
        env.insert(QStringLiteral("TMPDIR"), temporary);
        EXPECT_EQ(runToItsEnd(program(), {eps}, env), 0);
        EXPECT_EQ(alertsAndMessages(), QStringList());
        const QList<Launch> started = settledLaunches();
        ASSERT_EQ(started.size(), 1);
        EXPECT_EQ(started.first().exe, exeOf(il24));
        EXPECT_EQ(started.first().args, QStringList{eps});
        EXPECT_EQ(readerFolders(), QStringList());
        EXPECT_TRUE(bundles.stop(il24));
        QFile::remove(path("launches.log"));
        QFile::remove(path("test.log"));
    }
}

// A copy of the program in a bundle of its own, beside a stand-in for its
// reader (or none).
class StandInReader : public XmpReaderEndToEnd {
protected:
    QString copiedProgram() {
        const QString contents = path("bundle") + QStringLiteral("/Contents");
        EXPECT_TRUE(QDir().mkpath(contents + QStringLiteral("/MacOS")));
        const QString real = QStringLiteral(TAVI_BUNDLE_DIR "/Contents/");
        for (const char* name : {"PlugIns", "Resources", "Helpers", "Info.plist"})
            EXPECT_TRUE(QFile::link(real + QLatin1String(name),
                                    contents + QLatin1Char('/') + QLatin1String(name)));
        const QString copy = contents + QStringLiteral("/MacOS/Tavi Ai");
        EXPECT_TRUE(QFile::copy(program(), copy));
        EXPECT_TRUE(QFile::setPermissions(copy, QFile::permissions(copy) | QFile::ExeOwner));
        return copy;
    }

    QString readerPath() const {
        return QFileInfo(path("bundle")).canonicalFilePath() +
               QStringLiteral("/Contents/MacOS/xmp-reader");
    }

    void writeReader(const QByteArray& script, bool executable) {
        QFile file(readerPath());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(script);
        file.close();
        if (executable) {
            ASSERT_TRUE(file.setPermissions(file.permissions() | QFile::ExeOwner));
        }
    }
};

// One alert for the run, naming the reader; the documents are read without
// it (the two EPS files then are no Illustrator documents) and the batch
// goes on.
TEST_F(StandInReader, AReaderThatCannotStartOrAnswersNonsenseIsOneAlert) {
    const QString copy = copiedProgram();
    const QStringList documents{
        xmpOnlyEps(QStringLiteral("first.eps")), xmpOnlyEps(QStringLiteral("second.eps")),
        illustratorDocument(QStringLiteral("after.ai"), QStringLiteral("24.0.0"))};
    const QString notStarted =
        QStringLiteral("alert: The XMP reader \u201C%1\u201D could not be started. | ")
            .arg(readerPath());
    const QString nonsense =
        QStringLiteral(
            "alert: The XMP reader \u201C%1\u201D gave an answer no XMP reader gives. | ")
            .arg(readerPath());
    const struct {
        const char* name;
        QByteArray script; // none: no reader at all
        bool executable;
        QString alert;
    } cases[] = {
        {"missing", {}, false, notStarted},
        {"not executable", "#!/bin/sh\nexit 0\n", false, notStarted},
        {"ends at once", "#!/bin/sh\nexit 0\n", true, notStarted},
        {"answers garbage", "#!/bin/sh\nprintf 'garbage' >&3\nexec sleep 600\n", true, nonsense},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(readerPath());
        if (!c.script.isEmpty())
            writeReader(c.script, c.executable);
        EXPECT_EQ(runToItsEnd(copy, documents, ownTemporary()), 0);
        const QStringList alerts = alertsAndMessages();
        ASSERT_EQ(alerts.size(), 1) << alerts.join(u'\n').toStdString();
        EXPECT_TRUE(alerts.first().startsWith(c.alert)) << alerts.first().toStdString();
        QStringList choosers;
        for (const QString& line : log()) {
            if (line.startsWith(QLatin1String("chooser:")))
                choosers.append(line);
        }
        EXPECT_EQ(choosers, (QStringList{QStringLiteral("chooser: first.eps mode=10"),
                                         QStringLiteral("chooser: second.eps mode=10")}));
        const QList<Launch> started = settledLaunches();
        ASSERT_EQ(started.size(), 1);
        EXPECT_EQ(started.first().args, QStringList{documents.last()});
        EXPECT_EQ(readerFolders(), QStringList());
        EXPECT_TRUE(bundles.stop(il24));
        QFile::remove(path("launches.log"));
        QFile::remove(path("test.log"));
    }
}

} // namespace
