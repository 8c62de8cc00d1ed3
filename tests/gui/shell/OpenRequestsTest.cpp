// Open requests that wait in the inbox (this start's documents and those
// of later starts) reach the one run; names that cannot be opened as given
// and launches that fail are reported, never dropped in silence.
#include <QFile>
#include <QTemporaryDir>

#include <functional>
#include <memory>

#include <fcntl.h>
#include <linux/capability.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include "catalogue/ShellPath.h"
#include "gui/shell/ShellFixture.h"
#include "shell/instance/OpenRequestInbox.h"
#include "shell/instance/OpenRequestIntake.h"
#include "shell/instance/StartsUnderWay.h"

namespace {

using Paths = QList<QByteArray>;

// While it lives, folder permissions keep this thread out even when it runs
// as root: the two capabilities that let root past them are dropped from its
// effective set, and given back at the end.
class KeptOutLikeAnyUser {
public:
    KeptOutLikeAnyUser() {
        if (::geteuid() != 0 || !capabilities(SYS_capget, m_saved))
            return;
        __user_cap_data_struct reduced[2] = {m_saved[0], m_saved[1]};
        reduced[0].effective &= ~((1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH));
        m_dropped = capabilities(SYS_capset, reduced);
    }
    ~KeptOutLikeAnyUser() {
        if (m_dropped)
            capabilities(SYS_capset, m_saved);
    }
    KeptOutLikeAnyUser(const KeptOutLikeAnyUser&) = delete;
    KeptOutLikeAnyUser& operator=(const KeptOutLikeAnyUser&) = delete;

private:
    static bool capabilities(long call, __user_cap_data_struct* data) {
        __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
        return ::syscall(call, &header, data) == 0;
    }

    __user_cap_data_struct m_saved[2] = {};
    bool m_dropped = false;
};

class OpenRequestsTest : public ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        installIllustrator(QStringLiteral("Adobe Illustrator 2020"), QStringLiteral("24.0.0"));
        IllustratorApp::getAppALL();
        ASSERT_EQ(IllustratorApp::AppClassALL.size(), 1);
        takeRequests();
    }

    // An Illustrator 24 document; name is bytes, any bytes.
    QByteArray document(const QByteArray& name) {
        const QByteArray path = QFile::encodeName(docs.path()) + '/' + name;
        const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        EXPECT_GE(fd, 0) << path.toStdString();
        const QByteArray text = "%!PS-Adobe-3.0\n%%Creator: Adobe Illustrator(R) 24.0\n"
                                "%%AI8_CreatorVersion: 24.0.0\n%%EOF\n";
        EXPECT_EQ(::write(fd, text.constData(), size_t(text.size())), text.size());
        ::close(fd);
        return path;
    }

    QStringList launches() const {
        QStringList result;
        for (const QString& command : shell.commands) {
            if (command.startsWith(QLatin1String("open -a ")))
                result.append(command);
        }
        return result;
    }

    // The one command that opens the documents in the version and brings it
    // to the front.
    QString launchOf(const Paths& paths) const {
        const QString bundle =
            ShellPath(IllustratorApp::AppClassALL.first()->appPackege.absoluteFilePath());
        QStringList shellPaths;
        for (const QByteArray& path : paths)
            shellPaths.append(ShellPath(QFile::decodeName(path)));
        return QStringLiteral("open -a ") + bundle + QLatin1Char(' ') +
               shellPaths.join(QLatin1Char(' ')) + QStringLiteral(" && open ") + bundle;
    }

    // "in.ai" in a folder that lets nobody in (root too, while a
    // KeptOutLikeAnyUser lives); the folder opens again when the test ends.
    // Empty when the folder lets this process in all the same.
    QByteArray documentBehindAClosedFolder() {
        m_closed = QFile::encodeName(docs.path()) + "/closed";
        EXPECT_TRUE(QDir().mkpath(QFile::decodeName(m_closed)));
        QFile(QFile::decodeName(m_closed + "/in.ai")).open(QIODevice::WriteOnly);
        EXPECT_EQ(::chmod(m_closed.constData(), 0), 0);
        struct stat info {};
        return ::stat((m_closed + "/in.ai").constData(), &info) == 0 ? QByteArray()
                                                                     : m_closed + "/in.ai";
    }
    void TearDown() override {
        if (!m_closed.isEmpty())
            ::chmod(m_closed.constData(), 0755);
        ShellTest::TearDown();
    }

    // The run takes its requests from the inbox, asking startsUnderWay
    // (when given) whether more may come.
    void takeRequests(OpenRequestIntake::StartsQuestion startsUnderWay = nullptr) {
        intake = std::make_unique<OpenRequestIntake>(*app, &inbox, std::move(startsUnderWay));
        app->setOpenRequests(intake.get());
    }

    OpenRequestInbox inbox;
    std::unique_ptr<OpenRequestIntake> intake;
    QTemporaryDir docs;

private:
    QByteArray m_closed;
};

TEST_F(OpenRequestsTest, RequestsParkedDuringTheOpeningJoinTheFirstRun) {
    const QByteArray a = document("a.ai");
    const QByteArray b = document("b.ai");
    inbox.post({a}); // this start's own documents
    inbox.post({b}); // a later start, handed over while an opening alert waited
    intake->pickUp();
    EXPECT_EQ(app->countDrop, 2);
    EXPECT_EQ(app->DropItems.size(), 2);
    EXPECT_EQ(launches(), QStringList{launchOf({a, b})});
    EXPECT_FALSE(inbox.post({document("c.ai")})) << "closed before the launches";
    EXPECT_EQ(host.quitCodes, QList<int>{0});
}

TEST_F(OpenRequestsTest, ARequestArrivingBetweenDocumentsJoinsTheRun) {
    const QByteArray a = document("a.ai");
    const QByteArray c = document("c.ai");
    // Reading /proc/self/mem fails: its alert is the moment of the hand-off.
    alerts.onDialog = [&](const MessageDialogSpec&) { EXPECT_TRUE(inbox.post({c})); };
    inbox.post({"/proc/self/mem", a});
    intake->pickUp();
    ASSERT_EQ(alerts.dialogs.size(), 1);
    EXPECT_EQ(app->countDrop, 2);
    EXPECT_EQ(launches(), QStringList{launchOf({a, c})});
}

TEST_F(OpenRequestsTest, AFirstRequestWithNothingToOpenWaitsForTheNextOne) {
    const QByteArray b = document("b.ai");
    inbox.post({QFile::encodeName(docs.path()) + "/gone.ai"});
    inbox.post({b});
    intake->pickUp();
    EXPECT_EQ(host.quitCodes, QList<int>{0}) << "only after the launch";
    EXPECT_EQ(launches(), QStringList{launchOf({b})});
}

// Starts made together with this one may still be loading when its own
// documents are done: the run waits for them before its launches, and their
// documents join the launch.
TEST_F(OpenRequestsTest, AStartOnItsWayJoinsTheLaunch) {
    const QByteArray a = document("a.ai");
    const QByteArray b = document("b.ai");
    int asked = 0;
    takeRequests([&](StartsUnderWay::Look) {
        if (++asked == 2) {
            EXPECT_TRUE(inbox.post({b})) << "handed over while the run waits";
        }
        return asked <= 2;
    });
    inbox.post({a});
    intake->pickUp();
    EXPECT_GE(asked, 3);
    EXPECT_EQ(launches(), QStringList{launchOf({a, b})});
    EXPECT_FALSE(inbox.post({document("c.ai")})) << "closed before the launches";
}

// The program's recent walk of the process list may be half a second old:
// a start that came up since is seen only by a walk made now, and the inbox
// is never closed on the recent walk alone.
TEST_F(OpenRequestsTest, TheInboxClosesOnlyOnALookMadeNow) {
    const QByteArray a = document("a.ai");
    const QByteArray b = document("b.ai");
    QList<StartsUnderWay::Look> looks;
    takeRequests([&](StartsUnderWay::Look look) {
        looks.append(look);
        // The start the recent walk missed hands over once it is seen.
        if (look == StartsUnderWay::Look::Now && looks.count(look) == 1) {
            EXPECT_TRUE(inbox.post({b}));
            return true;
        }
        return false;
    });
    inbox.post({a});
    intake->pickUp();
    EXPECT_EQ(launches(), QStringList{launchOf({a, b})});
    EXPECT_EQ(looks.last(), StartsUnderWay::Look::Now);
}

TEST_F(OpenRequestsTest, WithNoStartOnItsWayTheRunLaunchesAtOnce) {
    int asked = 0;
    takeRequests([&](StartsUnderWay::Look) {
        ++asked;
        return false;
    });
    inbox.post({document("a.ai")});
    intake->pickUp();
    EXPECT_EQ(asked, 2) << "the recent walk, then one made now";
    EXPECT_EQ(launches().size(), 1);
    EXPECT_EQ(host.quitCodes, QList<int>{0});
}

TEST_F(OpenRequestsTest, AFirstRequestWithNothingToOpenWaitsForAStartOnItsWay) {
    const QByteArray b = document("b.ai");
    int asked = 0;
    takeRequests([&](StartsUnderWay::Look) {
        if (++asked == 2)
            inbox.post({b});
        return asked <= 2;
    });
    inbox.post({QFile::encodeName(docs.path()) + "/gone.ai"});
    intake->pickUp();
    EXPECT_EQ(launches(), QStringList{launchOf({b})});
    EXPECT_EQ(host.quitCodes, QList<int>{0}) << "only after the launch";
}

// A one-document run asks about running processes at the opening (which
// versions run), for its document (whether the version runs) and before
// its launch (starts on their way): the walk of the opening answers all
// three while it is young (time stands still here). The look that closes
// the inbox walks again only when a start of the program came since that
// walk began or as it began, or nobody watched for one; the watch ends with
// the inbox.
struct WalksCase {
    bool watched;   // a watch for starts of the program began with the walk
    bool startSeen; // and it saw one
    int walks;
};

class OneDocumentRunWalks : public OpenRequestsTest,
                            public testing::WithParamInterface<WalksCase> {};

INSTANTIATE_TEST_SUITE_P(Starts, OneDocumentRunWalks,
                         testing::Values(WalksCase{true, false, 1}, WalksCase{true, true, 2},
                                         WalksCase{false, false, 2}));

TEST_P(OneDocumentRunWalks, OneWalkServesTheRunUnlessAStartMayHaveCome) {
    const auto [watched, startSeen, walks] = GetParam();
    const QString contents = IllustratorApp::AppClassALL.first()->appPackege.absoluteFilePath() +
                             QStringLiteral("/Contents");
    QFile plist(contents + QStringLiteral("/Info.plist"));
    ASSERT_TRUE(plist.open(QIODevice::WriteOnly));
    plist.write("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>"
                "<key>CFBundleExecutable</key><string>Adobe Illustrator</string>"
                "<key>CFBundleVersion</key><string>24.0.0</string></dict></plist>\n");
    plist.close();
    QFile executable(contents + QStringLiteral("/MacOS/Adobe Illustrator"));
    ASSERT_TRUE(executable.open(QIODevice::WriteOnly));
    executable.close();

    FakeClock clock;
    Clock::ScopedOverride useClock{&clock};
    FakeProcessList processes;
    ProcessList::ScopedOverride useProcesses{&processes};
    if (watched)
        RecentProcesses::watchStarts();
    processes.ownStartSeen = startSeen;
    const qint64 self = QCoreApplication::applicationPid();
    processes.running.append({self, QStringLiteral("/opt/Tavi Ai.app/Contents/MacOS/Tavi Ai")});
    processes.detailsOf.insert(self, ProcessDetails{1000, 2049, 77, 40});
    StartsUnderWay starts(QByteArrayLiteral("/run/user/1000/tavi-ai"));
    int asked = 0;
    takeRequests([&](StartsUnderWay::Look look) {
        ++asked;
        return starts.any(look);
    });

    app->Event_Opening();
    ASSERT_EQ(IllustratorApp::AppClassALL.size(), 1);
    inbox.post({document("a.ai")});
    intake->pickUp();
    EXPECT_EQ(asked, 2);
    EXPECT_EQ(launches().size(), 1);
    EXPECT_EQ(processes.walks, walks);
    EXPECT_EQ(processes.ownStartWatchEnds, watched ? 1 : 0);
}

TEST_F(OpenRequestsTest, ARequestWithoutDocumentsBringsTheProgramForward) {
    inbox.post({});
    intake->pickUp();
    EXPECT_EQ(host.frontmostRequests, 1);
    EXPECT_EQ(app->countDrop, 0);
    EXPECT_TRUE(host.quitCodes.isEmpty());
}

TEST_F(OpenRequestsTest, NamesThatAreNotUtf8AreReportedOnceAndNeverConfused) {
    // The look-alike is what a lossy decoding of "x\xFF.ai" would name.
    const QByteArray invalid = document("x\xFF.ai");
    document("x\xEF\xBF\xBD.ai");
    const QByteArray ok = document("ok.ai");
    const QByteArray folder = QFile::encodeName(docs.path()) + "/folder\xFF";
    ASSERT_EQ(::mkdir(folder.constData(), 0755), 0);
    inbox.post({invalid, ok, QFile::encodeName(docs.path()) + "/gone\xFF.ai", folder});
    intake->pickUp();
    ASSERT_EQ(alerts.dialogs.size(), 1) << "missing items and folders are dropped as ever";
    EXPECT_EQ(alerts.dialogs[0].message,
              QStringLiteral("The document \u201Cx\\xFF.ai\u201D could not be read."));
    EXPECT_EQ(alerts.dialogs[0].explanation,
              QStringLiteral("Its name is not valid UTF-8, so it cannot be opened.") + QChar(13) +
                  QStringLiteral("It is skipped."));
    EXPECT_EQ(app->DropItems, QList<QFileInfo>{QFileInfo(QFile::decodeName(ok))});
    EXPECT_EQ(launches(), QStringList{launchOf({ok})});
}

// A name given relative to a working folder that was gone when the program
// was started is named in an alert and skipped; the other documents of the
// request are launched.
TEST_F(OpenRequestsTest, ANameFromAGoneWorkingFolderIsReportedAndSkipped) {
    const QByteArray ok = document("ok.ai");
    document("a.ai"); // a file of that name elsewhere is never taken for it
    inbox.post({"?a.ai", ok, "?x\xFF.ai"});
    intake->pickUp();
    ASSERT_EQ(alerts.dialogs.size(), 2);
    const QString reason = QStringLiteral("It was given relative to a folder that no longer "
                                          "exists, so it cannot be found.") +
                           QChar(13) + QStringLiteral("It is skipped.");
    EXPECT_EQ(alerts.dialogs[0].message,
              QStringLiteral("The document \u201Ca.ai\u201D could not be read."));
    EXPECT_EQ(alerts.dialogs[0].explanation, reason);
    EXPECT_EQ(alerts.dialogs[1].message,
              QStringLiteral("The document \u201Cx\\xFF.ai\u201D could not be read."));
    EXPECT_EQ(launches(), QStringList{launchOf({ok})});
}

TEST_F(OpenRequestsTest, UnusableNamesAreShownWithTheirBytesEscaped) {
    const struct {
        QByteArray name;
        QString shown;
    } cases[] = {
        {"\x83\x65\x83\x58\x83\x67.ai", QStringLiteral("\\x83e\\x83X\\x83g.ai")}, // Shift_JIS
        {"\xC3\xA9t\xC3\xA9\xFF.ai", QStringLiteral("\u00E9t\u00E9\\xFF.ai")},    // UTF-8 kept
        {"back\\slash\xFE", QStringLiteral("back\\\\slash\\xFE")},
        {"tab\t\xC0\xAF", QStringLiteral("tab\\x09\\xC0\\xAF")}, // control, overlong "/"
        {"\xF0\x9F\x98\x80\xED\xA0\x80", QStringLiteral("\U0001F600\\xED\\xA0\\x80")}, // surrogate
    };
    for (const auto& c : cases) {
        alerts.dialogs.clear();
        app->countDrop = 1; // a run is under way: the request only adds
        intake->openRequest({document(c.name)});
        ASSERT_EQ(alerts.dialogs.size(), 1) << c.name.toHex().toStdString();
        EXPECT_EQ(alerts.dialogs[0].message,
                  QStringLiteral("The document \u201C%1\u201D could not be read.").arg(c.shown));
    }
    EXPECT_TRUE(app->DropItems.isEmpty());

    ASSERT_TRUE(Texts::installTranslator(QLocale(QLocale::Japanese, QLocale::Japan)));
    alerts.dialogs.clear();
    intake->openRequest({document("x\xFF.ai")});
    ASSERT_EQ(alerts.dialogs.size(), 1);
    EXPECT_EQ(alerts.dialogs[0].message,
              QStringLiteral("書類「x\\xFF.ai」を読み込めませんでした。"));
    EXPECT_EQ(alerts.dialogs[0].explanation,
              QStringLiteral("書類の名前が UTF-8 として正しくないため、開くことができません。") +
                  QChar(13) + QStringLiteral("この書類はスキップされます。"));
}

TEST_F(OpenRequestsTest, ItemsBehindAFolderThatKeepsTheUserOutAreReported) {
    const QByteArray a = document("a.ai");
    const KeptOutLikeAnyUser keptOut;
    const QByteArray hidden = documentBehindAClosedFolder();
    if (hidden.isEmpty())
        GTEST_SKIP() << "the closed folder lets this process in";
    inbox.post({hidden, a});
    intake->pickUp();
    ASSERT_EQ(alerts.dialogs.size(), 1);
    EXPECT_EQ(alerts.dialogs[0].message,
              QStringLiteral("The document \u201Cin.ai\u201D could not be read."));
    EXPECT_TRUE(alerts.dialogs[0].explanation.startsWith(
        QStringLiteral("A folder on its path does not let you in.")));
    EXPECT_EQ(launches(), QStringList{launchOf({a})});
}

// The alert for an item behind a closed folder waits in an event loop of its
// own, where a later start's hand-off arrives. It joins the run, which still
// starts once the alert is answered, and launches every document once.
TEST_F(OpenRequestsTest, AHandOffDuringTheFirstRequestsAlertJoinsTheRun) {
    const QByteArray a = document("a.ai");
    const QByteArray b = document("b.ai");
    const KeptOutLikeAnyUser keptOut;
    const QByteArray hidden = documentBehindAClosedFolder();
    if (hidden.isEmpty())
        GTEST_SKIP() << "the closed folder lets this process in";
    // What the instance's event loop does when a later start hands over.
    alerts.onDialog = [&](const MessageDialogSpec&) {
        if (inbox.post({b}))
            intake->pickUp();
    };
    inbox.post({hidden, a});
    intake->pickUp();
    ASSERT_EQ(alerts.dialogs.size(), 1);
    EXPECT_EQ(alerts.dialogs[0].message,
              QStringLiteral("The document \u201Cin.ai\u201D could not be read."));
    EXPECT_EQ(launches(), QStringList{launchOf({a, b})});
    EXPECT_EQ(host.quitCodes, QList<int>{0});
}

TEST_F(OpenRequestsTest, AFailedLaunchNamesTheVersionAndTheNumberOfDocuments) {
    const auto respond = shell.respond;
    shell.respond = [respond](const QString& command) {
        if (command.startsWith(QLatin1String("open -a ")))
            return Shell::Result{126, QString(),
                                 QStringLiteral("sh: 1: open: Argument list too long\n")};
        return respond(command);
    };
    inbox.post({document("a.ai"), document("b.ai")});
    intake->pickUp();
    ASSERT_EQ(alerts.dialogs.size(), 1);
    EXPECT_EQ(alerts.dialogs[0].message,
              QStringLiteral("Illustrator 2020 (24.0.0) could not be launched with 2 documents."));
    EXPECT_EQ(alerts.dialogs[0].explanation,
              QStringLiteral("The launch command ended with status 126."));
    EXPECT_EQ(alerts.dialogs[0].details, QStringLiteral("sh: 1: open: Argument list too long"))
        << "the launch tool's own words wait behind Show Details";
    EXPECT_EQ(host.quitCodes, QList<int>{0}) << "the program still ends";
}

TEST_F(OpenRequestsTest, FailedLaunchTextsForOneDocumentAGoneBundleAndInJapanese) {
    shell.respond = [](const QString&) { return Shell::Result{-1, QString(), QString()}; };
    app->countDrop = 1;
    intake->openRequest({document("a.ai")});
    app->RunStart();
    // The same queue launched again, with nothing more to read: in
    // Japanese, then with the bundle gone.
    app->DropItems.clear();
    ASSERT_TRUE(Texts::installTranslator(QLocale(QLocale::Japanese, QLocale::Japan)));
    app->RunStart();
    const QString bundle = IllustratorApp::AppClassALL.first()->appPackege.absoluteFilePath();
    ASSERT_TRUE(QDir(QFileInfo(bundle).absolutePath()).removeRecursively());
    Texts::removeTranslator();
    app->RunStart();
    ASSERT_EQ(alerts.dialogs.size(), 3);
    EXPECT_EQ(alerts.dialogs[0].message,
              QStringLiteral("Illustrator 2020 (24.0.0) could not be launched with 1 document."));
    EXPECT_EQ(alerts.dialogs[0].explanation,
              QStringLiteral("The launch command could not be run."));
    EXPECT_EQ(
        alerts.dialogs[1].message,
        QStringLiteral("Illustrator 2020 (24.0.0) を 1 個の書類とともに起動できませんでした。"));
    EXPECT_EQ(alerts.dialogs[1].explanation,
              QStringLiteral("起動コマンドを実行できませんでした。"));
    EXPECT_EQ(alerts.dialogs[2].explanation,
              QStringLiteral("The application is no longer at %1.").arg(bundle));
    EXPECT_EQ(launches().size(), 2) << "nothing runs for a bundle that is gone";
}

} // namespace
