// One running instance per user: the lock, the hand-off messages, the
// socket served on its own thread, and the inbox the run takes from.
#include <QDir>
#include <QFile>
#include <QLocalSocket>
#include <QTemporaryDir>
#include <QtEndian>

#include <atomic>
#include <thread>

#include <sys/stat.h>

#include "door/FrontDoor.h"
#include "door/InstanceServer.h"
#include "gui/shell/ShellFixture.h"
#include "mock/HandOffFrames.h"
#include "shell/instance/OpenRequestInbox.h"
#include "shell/instance/SingleInstance.h"

namespace {

using Paths = QList<QByteArray>;

// Everything waiting in an inbox, oldest first.
QList<Paths> drain(OpenRequestInbox& inbox) {
    QList<Paths> requests;
    while (const std::optional<Paths> request = inbox.take())
        requests.append(*request);
    return requests;
}

// What the front door settles for a start with these documents, taken
// over by instance as the application takes it over.
SingleInstance::Outcome start(SingleInstance& instance, const QString& folder, const Paths& paths) {
    return instance.adopt(
        FrontDoor::start(QFile::encodeName(folder).toStdString(), HandOffFrames::toPaths(paths)));
}

// A second instance object in another thread, as a later start would be;
// the test's own thread stays free to check what happens meanwhile.
class LaterStart {
public:
    LaterStart(const QString& folder, Paths paths)
        : m_thread([this, folder, paths = std::move(paths)] {
              SingleInstance later(folder);
              outcome = start(later, folder, paths);
              left = drain(later.inbox());
              done = true;
              done.notify_all();
          }) {}
    ~LaterStart() { m_thread.join(); }

    // Waits (without an event loop here) until the start has decided.
    void finish() const { done.wait(false); }

    std::atomic<bool> done{false};
    SingleInstance::Outcome outcome{};
    QList<Paths> left; // what the later start would have to run itself

private:
    std::thread m_thread;
};

TEST(OpenRequestInbox, KeepsOrderAndClosesOnlyWhenNothingWaits) {
    OpenRequestInbox inbox;
    EXPECT_FALSE(inbox.take().has_value());
    EXPECT_TRUE(inbox.post({"/a"}));
    EXPECT_TRUE(inbox.post({}));
    EXPECT_TRUE(inbox.post({"/b", "/c"}));
    EXPECT_FALSE(inbox.closeIfEmpty()) << "requests wait";
    EXPECT_EQ(drain(inbox), (QList<Paths>{{"/a"}, {}, {"/b", "/c"}}));
    EXPECT_TRUE(inbox.closeIfEmpty());
    EXPECT_FALSE(inbox.post({"/d"})) << "too late";
    EXPECT_FALSE(inbox.take().has_value());
}

class InstanceTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder = HandOffFrames::privateFolder(parent.path());
        ASSERT_FALSE(folder.isEmpty());
    }

    // The instance, serving, with its own documents taken out of the way.
    std::unique_ptr<SingleInstance> serving(const Paths& own = {}) {
        auto instance = std::make_unique<SingleInstance>(folder);
        EXPECT_EQ(start(*instance, folder, own), SingleInstance::Outcome::Primary);
        EXPECT_TRUE(instance->serve()) << instance->errorString().toStdString();
        return instance;
    }

    QTemporaryDir parent;
    QString folder;
};

TEST_F(InstanceTest, FirstStartKeepsItsDocumentsAndTheNextHandsOver) {
    auto instance = serving({"/docs/first.ai"});
    EXPECT_EQ(drain(instance->inbox()), QList<Paths>{{"/docs/first.ai"}});

    QList<qsizetype> posted;
    QObject::connect(instance.get(), &SingleInstance::requestPosted,
                     [&](qsizetype count) { posted.append(count); });
    LaterStart later(folder, {"/docs/second.ai", "/docs/\xFF.ai"});
    // Answered by the serving thread: this thread never runs an event loop.
    later.finish();
    EXPECT_EQ(later.outcome, SingleInstance::Outcome::HandedOff);
    EXPECT_TRUE(later.left.isEmpty());
    EXPECT_EQ(drain(instance->inbox()), (QList<Paths>{{"/docs/second.ai", "/docs/\xFF.ai"}}));
    EXPECT_EQ(posted, QList<qsizetype>{2});

    // A start without documents asks only to bring the program forward.
    LaterStart empty(folder, {});
    empty.finish();
    EXPECT_EQ(empty.outcome, SingleInstance::Outcome::HandedOff);
    EXPECT_EQ(drain(instance->inbox()), QList<Paths>{Paths()});
}

// Once the run has closed its inbox for its final launches, a later start
// is told that it is too late; it then waits for the instance to end and is
// the next instance, with its own documents.
TEST_F(InstanceTest, AfterTheInboxClosesALaterStartIsTheNextInstance) {
    auto instance = serving();
    ASSERT_TRUE(instance->inbox().closeIfEmpty()); // the final launches begin
    QLocalSocket client;
    client.connectToServer(instance->socketPath());
    ASSERT_TRUE(client.waitForConnected(2000));
    client.write(HandOffFrames::encode({"/docs/late.ai"}));
    QByteArray answer;
    while (answer.size() < 4 && client.waitForReadyRead(20000))
        answer += client.readAll();
    EXPECT_EQ(answer, "LATE");

    LaterStart later(folder, {"/docs/late.ai"});
    instance.reset(); // the instance ends after its launches
    later.finish();
    EXPECT_EQ(later.outcome, SingleInstance::Outcome::Primary);
    EXPECT_EQ(later.left, QList<Paths>{{"/docs/late.ai"}}) << "it runs them itself";
}

// A request joins the run only once the start confirmed it; until then its
// place keeps the inbox open, and a start that goes away before confirming
// leaves nothing behind.
TEST_F(InstanceTest, ARequestJoinsOnlyOnceConfirmed) {
    auto instance = serving();
    const auto answer = [](QLocalSocket& client, qsizetype size) {
        QByteArray got;
        while (got.size() < size && client.waitForReadyRead(20000))
            got += client.readAll();
        return got;
    };
    for (const bool confirmed : {false, true}) {
        SCOPED_TRACE(confirmed);
        QLocalSocket client;
        client.connectToServer(instance->socketPath());
        ASSERT_TRUE(client.waitForConnected(2000));
        client.write(HandOffFrames::encode({"/docs/a.ai"}));
        ASSERT_EQ(answer(client, 2), "OK");
        EXPECT_FALSE(instance->inbox().take().has_value()) << "not before it is confirmed";
        EXPECT_FALSE(instance->inbox().closeIfEmpty()) << "its place holds the inbox open";
        if (confirmed) {
            client.write("GO");
            EXPECT_EQ(answer(client, 2), "IN");
            EXPECT_EQ(drain(instance->inbox()), QList<Paths>{{"/docs/a.ai"}});
        } else {
            client.abort();
            EXPECT_TRUE(waitUntil([&] { return instance->inbox().closeIfEmpty(); }, 20000));
            EXPECT_FALSE(instance->inbox().take().has_value());
            instance.reset(); // the closed inbox ended that run
            instance = serving();
        }
    }
}

TEST_F(InstanceTest, ManyDocumentsTravelInSeveralMessagesInOrder) {
    auto instance = serving();
    Paths many;
    const QByteArray tail(4000, 'n');
    for (int i = 0; many.size() * (tail.size() + 8) < 3 * qsizetype(HandOffMessage::kMaxPayload);
         ++i)
        many.append("/docs/" + QByteArray::number(i) + tail);
    LaterStart later(folder, many);
    later.finish();
    ASSERT_EQ(later.outcome, SingleInstance::Outcome::HandedOff);
    const QList<Paths> requests = drain(instance->inbox());
    EXPECT_GE(requests.size(), 3);
    Paths joined;
    for (const Paths& request : requests)
        joined += request;
    EXPECT_EQ(joined, many);
}

TEST_F(InstanceTest, IdleAndBadClientsNeverKeepAStartOut) {
    auto instance = serving();
    // Twice as many silent connections as are served at once, and some
    // that send garbage or too much.
    std::vector<std::unique_ptr<QLocalSocket>> idle;
    for (int i = 0; i < 2 * int(InstanceServer::kMaxClients); ++i) {
        auto socket = std::make_unique<QLocalSocket>();
        socket->connectToServer(instance->socketPath());
        ASSERT_TRUE(socket->waitForConnected(2000));
        idle.push_back(std::move(socket));
    }
    QByteArray oversized = HandOffFrames::encode({});
    qToBigEndian<quint32>(quint32(qsizetype(HandOffMessage::kMaxPayload) + 1),
                          oversized.data() + 4);
    for (const QByteArray& bad : {QByteArrayLiteral("garbage!"), oversized}) {
        QLocalSocket client;
        client.connectToServer(instance->socketPath());
        ASSERT_TRUE(client.waitForConnected(2000));
        client.write(bad);
        client.flush();
        EXPECT_TRUE(waitUntil([&] { return client.state() == QLocalSocket::UnconnectedState; }));
    }

    LaterStart later(folder, {"/docs/one.ai"});
    later.finish();
    EXPECT_EQ(later.outcome, SingleInstance::Outcome::HandedOff);
    EXPECT_EQ(drain(instance->inbox()), QList<Paths>{{"/docs/one.ai"}});
}

TEST_F(InstanceTest, StaleSocketIsTakenOverAndStoppingLetsTheNextStartServe) {
    QFile(folder + QStringLiteral("/instance")).open(QIODevice::WriteOnly); // left by a crash
    auto first = serving();
    struct stat info {};
    ASSERT_EQ(::lstat(QFile::encodeName(first->socketPath()).constData(), &info), 0);
    EXPECT_TRUE(S_ISSOCK(info.st_mode));
    EXPECT_EQ(info.st_mode & 077, 0u) << "the user's alone";
    first->stop();
    EXPECT_FALSE(QFile::exists(first->socketPath())) << "the socket goes with the instance";
    auto next = serving({"/docs/a.ai"});
    EXPECT_EQ(drain(next->inbox()), QList<Paths>{{"/docs/a.ai"}});
}

} // namespace
