#include "shell/instance/SingleInstance.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QSemaphore>
#include <QStandardPaths>
#include <QThread>
#include <QTimer>
#include <QtEndian>

#include <cerrno>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/ProcessList.h"
#include "shell/TerminationSignals.h"

namespace {

const QByteArray kMagic = QByteArrayLiteral("TAVI");
// The hand-off counts only once both sides know it: the instance answers
// that it takes the request ("OK", holding a place for it), the start
// confirms ("GO"), and only then does the request join the run, which the
// instance tells it ("IN"). A start that gives up before confirming (the
// instance is stopped) runs its documents itself, and the instance drops
// the unconfirmed request when it goes on; an instance that ends before
// saying "IN" has launched nothing of it, and the start runs it itself.
const QByteArray kTaken = QByteArrayLiteral("OK");
const QByteArray kTooLate = QByteArrayLiteral("LATE");
const QByteArray kConfirm = QByteArrayLiteral("GO");
const QByteArray kJoined = QByteArrayLiteral("IN");
constexpr int kHeader = 8; // magic, then the payload length (32 bits, big-endian)
// A later start keeps trying this long while the lock is held by a process
// that is not stopped but nobody answers yet: the instance is between
// taking the lock and serving (building its windows, which on a heavily
// loaded machine takes seconds), or is stuck (a display that never
// answers). After that the start runs its documents itself. A holder that
// is ending after its launches is waited for without this bound.
constexpr int kClaimTimeoutMs = 30000;
constexpr int kRetryPauseMs = 5;
// The instance answers from its serving thread within milliseconds while
// it runs; one that is not stopped and still says nothing this long is
// stuck, and the start runs its documents itself.
constexpr int kAnswerTimeoutMs = 30000;
// How often a waiting side looks whether the other was stopped.
constexpr int kLookMs = 50;
// A client that never finishes its message is cut off.
constexpr int kClientTimeoutMs = 5000;

// Stopped (Ctrl-Z, SIGSTOP) or held by a debugger: it does nothing until
// someone else lets it go on, so nobody waits for it.
bool isStopped(pid_t pid) {
    const std::optional<ProcessDetails> details = ProcessList::instance().details(pid);
    return details && details->stopped;
}

// The process at the other end of a local connection (for a client: the
// process that serves; for the instance: the client).
pid_t peerOf(qintptr descriptor) {
    struct ucred credentials {};
    socklen_t size = sizeof credentials;
    if (::getsockopt(int(descriptor), SOL_SOCKET, SO_PEERCRED, &credentials, &size) != 0)
        return 0;
    return credentials.pid;
}

// The paths of one start as messages that each fit the payload limit (one
// empty message for a start without documents).
QList<QList<QByteArray>> inMessages(const QList<QByteArray>& paths) {
    QList<QList<QByteArray>> messages;
    QList<QByteArray> current;
    qint64 size = 0;
    for (const QByteArray& path : paths) {
        qint64 added = path.size() + (current.isEmpty() ? 0 : 1);
        if (!current.isEmpty() && size + added > SingleInstance::kMaxPayload) {
            messages.append(current);
            current.clear();
            size = 0;
            added = path.size();
        }
        current.append(path);
        size += added;
    }
    messages.append(current);
    return messages;
}

// The connections of the serving thread, oldest first, each with the part
// of its message read so far and, once taken, the request waiting for the
// client's confirmation.
class Clients {
public:
    Clients(SingleInstance* owner, OpenRequestInbox* inbox) : m_owner(owner), m_inbox(inbox) {}

    void add(QLocalSocket* socket) {
        if (m_sockets.size() >= SingleInstance::kMaxClients)
            drop(m_sockets.first());
        m_sockets.append(socket);
        m_clients.insert(socket, Client{{}, std::nullopt, peerOf(socket->socketDescriptor())});
        QTimer::singleShot(kClientTimeoutMs, socket, [this, socket] {
            if (m_clients.contains(socket) && !m_clients[socket].paths)
                drop(socket);
        });
        QObject::connect(socket, &QLocalSocket::readyRead, socket,
                         [this, socket] { read(socket); });
        QObject::connect(socket, &QLocalSocket::disconnected, socket, [this, socket] {
            // A start that leaves before its request is answered has given
            // up (it found this instance stopped): it runs its documents
            // itself and is no longer on its way.
            if (m_clients.contains(socket))
                m_owner->noteReached(m_clients[socket].peer);
            forget(socket);
            socket->deleteLater();
        });
        if (socket->bytesAvailable() > 0)
            read(socket);
    }

    void dropAll() {
        while (!m_sockets.isEmpty())
            drop(m_sockets.first());
    }

private:
    struct Client {
        QByteArray buffer;
        // The request taken, while its place in the inbox is held.
        std::optional<QList<QByteArray>> paths;
        pid_t peer = 0;
    };

    void read(QLocalSocket* socket) {
        if (!m_clients.contains(socket))
            return;
        Client& client = m_clients[socket];
        if (!client.paths) {
            // Never hold more than one whole message's worth.
            client.buffer +=
                socket->read(kHeader + SingleInstance::kMaxPayload + 1 - client.buffer.size());
            const qint64 length = SingleInstance::frameLength(client.buffer);
            if (length == 0)
                return;
            std::optional<QList<QByteArray>> paths = length > 0 && client.buffer.size() == length
                                                         ? SingleInstance::decode(client.buffer)
                                                         : std::nullopt;
            if (!paths) {
                drop(socket);
                return;
            }
            client.buffer.clear();
            if (!m_inbox->hold()) {
                // Told so, the start waits for the next instance.
                m_owner->noteReached(client.peer);
                forget(socket);
                socket->write(kTooLate);
                socket->disconnectFromServer();
                return;
            }
            client.paths = std::move(paths);
            socket->write(kTaken);
            // A client stopped before it confirms would hold the run's
            // inbox open: its place is given up, and it runs its documents
            // itself when it goes on (it finds the connection closed).
            auto* look = new QTimer(socket);
            QObject::connect(look, &QTimer::timeout, socket, [this, socket] {
                if (m_clients.contains(socket) && isStopped(m_clients[socket].peer))
                    drop(socket);
            });
            look->start(kLookMs);
        }
        client.buffer += socket->read(kConfirm.size() - client.buffer.size());
        if (!kConfirm.startsWith(client.buffer)) {
            drop(socket);
            return;
        }
        if (client.buffer.size() < kConfirm.size())
            return;
        const QList<QByteArray> paths = *client.paths;
        client.paths.reset(); // the place is the request's now
        forget(socket);
        const bool joined = m_inbox->confirm(paths);
        if (joined)
            socket->write(kJoined);
        socket->disconnectFromServer();
        if (joined)
            emit m_owner->requestPosted(paths.size());
    }

    // Forgets the connection; a place it held in the inbox is given up.
    void forget(QLocalSocket* socket) {
        const auto found = m_clients.constFind(socket);
        if (found == m_clients.constEnd())
            return;
        if (found->paths)
            m_inbox->release();
        m_sockets.removeOne(socket);
        m_clients.erase(found);
    }

    void drop(QLocalSocket* socket) {
        if (!m_clients.contains(socket))
            return; // answered already, or gone
        forget(socket);
        socket->abort();
        socket->deleteLater();
    }

    SingleInstance* m_owner;
    OpenRequestInbox* m_inbox;
    QList<QLocalSocket*> m_sockets;
    QHash<QLocalSocket*, Client> m_clients;
};

class ServingThread final : public QThread {
public:
    ServingThread(QString path, SingleInstance* owner) : m_path(std::move(path)), m_owner(owner) {}

    // Waits until the socket listens or failed to; false with the reason.
    bool waitUntilListening(QString& error) {
        m_ready.acquire();
        error = m_error;
        return m_listening;
    }

protected:
    void run() override {
        QLocalServer server;
        server.setSocketOptions(QLocalServer::UserAccessOption);
        m_listening = server.listen(m_path);
        m_error = server.errorString();
        m_ready.release();
        if (!m_listening)
            return;
        Clients clients(m_owner, &m_owner->inbox());
        QObject::connect(&server, &QLocalServer::newConnection, &server, [&] {
            while (QLocalSocket* socket = server.nextPendingConnection())
                clients.add(socket);
        });
        exec();
        clients.dropAll();
        server.close(); // removes the socket file
    }

private:
    QString m_path;
    SingleInstance* m_owner;
    QSemaphore m_ready;
    bool m_listening = false;
    QString m_error;
};

} // namespace

SingleInstance::SingleInstance(QString folder) : m_folder(std::move(folder)) {
    if (m_folder.isEmpty())
        m_folder = privateFolder(QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation));
    // No runtime folder of the user's own (another user made the one the
    // toolkit would use), or one so deep that the socket's name does not
    // fit: a folder of the user's own where it fits instead, the same for
    // every start of this user.
    if (m_folder.isEmpty() || QFile::encodeName(socketPath()).size() >= kMaxSocketPath)
        m_folder = ownFolder(QStringLiteral("/tmp/tavi-ai-%1").arg(::getuid()));
}

SingleInstance::~SingleInstance() {
    stop();
}

QString SingleInstance::privateFolder(const QString& parent) {
    if (parent.isEmpty())
        return QString();
    return ownFolder(parent + QStringLiteral("/tavi-ai"));
}

QString SingleInstance::ownFolder(const QString& folder) {
    const QByteArray native = QFile::encodeName(folder);
    if (::mkdir(native.constData(), 0700) != 0 && errno != EEXIST)
        return QString();
    // Only a real folder of ours, closed to everyone else, will do.
    struct stat info {};
    if (::lstat(native.constData(), &info) != 0 || !S_ISDIR(info.st_mode) ||
        info.st_uid != ::getuid())
        return QString();
    if ((info.st_mode & 0077) != 0 && ::chmod(native.constData(), 0700) != 0)
        return QString();
    return folder;
}

bool SingleInstance::hasReached(qint64 pid) const {
    const QMutexLocker lock(&m_reachedMutex);
    return m_reached.contains(pid);
}

void SingleInstance::noteReached(qint64 pid) {
    const QMutexLocker lock(&m_reachedMutex);
    m_reached.insert(pid);
}

QString SingleInstance::socketPath() const {
    return m_folder.isEmpty() ? QString() : m_folder + QStringLiteral("/instance");
}

QByteArray SingleInstance::encode(const QList<QByteArray>& paths) {
    const QByteArray payload = paths.isEmpty() ? QByteArray() : paths.join('\0');
    QByteArray message = kMagic;
    message.resize(kHeader);
    qToBigEndian<quint32>(static_cast<quint32>(payload.size()), message.data() + 4);
    return message + payload;
}

qint64 SingleInstance::frameLength(const QByteArray& buffer) {
    const qsizetype known = std::min<qsizetype>(buffer.size(), 4);
    if (buffer.left(known) != kMagic.left(known))
        return -1;
    if (buffer.size() < kHeader)
        return 0;
    const quint32 length = qFromBigEndian<quint32>(buffer.constData() + 4);
    if (length > kMaxPayload)
        return -1;
    return buffer.size() >= kHeader + qint64(length) ? kHeader + qint64(length) : 0;
}

std::optional<QList<QByteArray>> SingleInstance::decode(const QByteArray& message) {
    if (message.size() < kHeader || frameLength(message) != message.size())
        return std::nullopt;
    const QByteArray payload = message.mid(kHeader);
    if (payload.isEmpty())
        return QList<QByteArray>();
    // Names are bytes: whether they can be opened is the receiver's matter.
    const QList<QByteArray> paths = payload.split('\0');
    for (const QByteArray& path : paths) {
        if (!path.startsWith('/'))
            return std::nullopt;
    }
    return paths;
}

SingleInstance::Outcome SingleInstance::start(const QList<QByteArray>& absolutePaths) {
    const auto runHere = [this](const QList<QByteArray>& paths) {
        if (!paths.isEmpty())
            m_inbox.post(paths);
    };
    if (m_folder.isEmpty()) {
        m_error = QStringLiteral("no private runtime folder");
        runHere(absolutePaths);
        return Outcome::Alone;
    }
    // The lock decides who is the instance: taking it is one atomic step,
    // so of any number of starts at the same moment exactly one wins. It is
    // held until the process ends (the kernel lets it go if it crashes).
    m_lock = std::make_unique<QLockFile>(m_folder + QStringLiteral("/instance.lock"));
    const QList<QList<QByteArray>> messages = inMessages(absolutePaths);
    qsizetype sent = 0; // messages the instance took
    qsizetype pathsSent = 0;
    // The holder that said it is too late: it is ending, and this start
    // waits for it to give up the lock rather than run apart from the
    // others told the same, so that late starts regroup into one batch.
    qint64 ending = 0;
    qint64 seen = 0;
    QDeadlineTimer deadline(kClaimTimeoutMs);
    for (;;) {
        if (m_lock->tryLock(0)) {
            // Nobody else serves: a socket left by a crashed run goes.
            QLocalServer::removeServer(socketPath());
            runHere(absolutePaths.mid(pathsSent));
            return Outcome::Primary;
        }
        if (m_lock->error() != QLockFile::LockFailedError) {
            // The folder does not let us lock at all: nobody can serve there.
            m_error = QStringLiteral("the instance lock cannot be taken");
            m_lock.reset();
            runHere(absolutePaths.mid(pathsSent));
            return Outcome::Alone;
        }
        // Should this start become the instance later, the holder it saw
        // is ending, not starting.
        qint64 holder = 0;
        if (m_lock->getLockInfo(&holder, nullptr, nullptr) && !m_formerHolders.contains(holder))
            m_formerHolders.append(holder);
        if (holder != seen) {
            seen = holder;
            deadline = QDeadlineTimer(kClaimTimeoutMs); // a new holder gets its own time
        }
        const Answer answer =
            holder != 0 && holder == ending ? Answer::None : send(messages.at(sent));
        switch (answer) {
        case Answer::Joined:
            pathsSent += messages.at(sent).size();
            if (++sent == messages.size()) {
                m_lock.reset();
                return Outcome::HandedOff;
            }
            continue;
        case Answer::TooLate:
            ending = holder;
            break;
        case Answer::Withdrawn:
            m_error = QStringLiteral("the running instance is stopped or does not answer");
            m_lock.reset();
            runHere(absolutePaths.mid(pathsSent));
            return Outcome::Alone;
        case Answer::None:
            break;
        }
        // Nobody serves yet, or the holder is ending. A holder that is
        // stopped will not go on until someone lets it; one that neither
        // serves nor ends in this long is stuck. Either way these documents
        // are not handed over, so they run here.
        const bool stuck = holder != ending && deadline.hasExpired();
        if ((holder > 0 && isStopped(pid_t(holder))) || stuck) {
            m_error = QStringLiteral("the running instance is stopped or does not answer");
            m_lock.reset();
            runHere(absolutePaths.mid(pathsSent));
            return Outcome::Alone;
        }
        TerminationSignals::endIfHeldBack();
        QThread::msleep(kRetryPauseMs);
    }
}

SingleInstance::Answer SingleInstance::send(const QList<QByteArray>& paths) {
    QLocalSocket socket;
    socket.connectToServer(socketPath());
    if (!socket.waitForConnected(1000))
        return Answer::None; // nobody serves (yet, or any more)
    const pid_t instance = peerOf(socket.socketDescriptor());
    socket.write(encode(paths));
    // Until it confirms, the start may still give up: closing the
    // connection withdraws the request.
    const QDeadlineTimer deadline(kAnswerTimeoutMs);
    QByteArray answer;
    for (;;) {
        answer += socket.read(kTooLate.size() - answer.size());
        if (answer == kTaken)
            break;
        if (answer == kTooLate)
            return Answer::TooLate;
        if (!kTaken.startsWith(answer) && !kTooLate.startsWith(answer))
            return Answer::None;
        if (socket.state() != QLocalSocket::ConnectedState && socket.bytesAvailable() == 0)
            return Answer::None; // cut off before an answer: nothing was taken
        if (isStopped(instance) || deadline.hasExpired())
            return Answer::Withdrawn;
        TerminationSignals::endIfHeldBack();
        if (socket.bytesToWrite() > 0)
            socket.waitForBytesWritten(kLookMs);
        else
            socket.waitForReadyRead(kLookMs);
    }
    // Confirmed, the request is the instance's to take: it either joins
    // the run (and the instance says so) or, should the instance end first,
    // is launched by nobody but this start. So the start waits for one or
    // the other, however long the instance may be held.
    socket.write(kConfirm);
    answer.clear();
    for (;;) {
        answer += socket.read(kJoined.size() - answer.size());
        if (answer == kJoined)
            return Answer::Joined;
        if (!kJoined.startsWith(answer))
            return Answer::None;
        if (socket.state() != QLocalSocket::ConnectedState && socket.bytesAvailable() == 0)
            return Answer::None; // not joined: the instance gave the place up, or ended
        if (socket.bytesToWrite() > 0)
            socket.waitForBytesWritten(kLookMs);
        else
            socket.waitForReadyRead(kLookMs);
    }
}

bool SingleInstance::serve() {
    if (!m_lock || !m_lock->isLocked())
        return false;
    auto* thread = new ServingThread(socketPath(), this);
    thread->start();
    if (!thread->waitUntilListening(m_error)) {
        thread->wait();
        delete thread;
        m_lock.reset();
        return false;
    }
    m_thread = thread;
    return true;
}

void SingleInstance::stop() {
    m_inbox.close();
    if (m_thread) {
        m_thread->quit();
        m_thread->wait();
        delete m_thread;
        m_thread = nullptr;
    }
    m_lock.reset(); // after the socket is gone: the next start serves anew
}
