#include "shell/instance/SingleInstance.h"

#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>
#include <QSemaphore>
#include <QThread>
#include <QTimer>

#include <sys/socket.h>

#include "outside/PrivateFolder.h"
#include "platform/ProcessList.h"
#include "shell/instance/door/HandOffMessage.h"
#include "shell/instance/door/InstanceFolder.h"

namespace {

// The answers of the hand-off, as the front door expects them.
const QByteArray kTaken = QByteArray(HandOffMessage::kTaken.data(), HandOffMessage::kTaken.size());
const QByteArray kTooLate =
    QByteArray(HandOffMessage::kTooLate.data(), HandOffMessage::kTooLate.size());
const QByteArray kConfirm =
    QByteArray(HandOffMessage::kConfirm.data(), HandOffMessage::kConfirm.size());
const QByteArray kJoined =
    QByteArray(HandOffMessage::kJoined.data(), HandOffMessage::kJoined.size());
constexpr qint64 kHeader = HandOffMessage::kHeader;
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

// The process at the other end of a client's connection.
pid_t peerOf(qintptr descriptor) {
    struct ucred credentials {};
    socklen_t size = sizeof credentials;
    if (::getsockopt(int(descriptor), SOL_SOCKET, SO_PEERCRED, &credentials, &size) != 0)
        return 0;
    return credentials.pid;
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

namespace {

std::vector<std::string> toPaths(const QList<QByteArray>& paths) {
    std::vector<std::string> converted;
    converted.reserve(size_t(paths.size()));
    for (const QByteArray& path : paths)
        converted.push_back(path.toStdString());
    return converted;
}

QList<QByteArray> fromPaths(const std::vector<std::string>& paths) {
    QList<QByteArray> converted;
    converted.reserve(qsizetype(paths.size()));
    for (const std::string& path : paths)
        converted.append(QByteArray::fromStdString(path));
    return converted;
}

std::string native(const QString& folder) {
    return QFile::encodeName(folder).toStdString();
}

QString fromNative(const std::string& folder) {
    return QFile::decodeName(QByteArray::fromStdString(folder));
}

} // namespace

SingleInstance::SingleInstance(const QString& folder)
    : m_folder(fromNative(folder.isEmpty() ? InstanceFolder::forThisUser()
                                           : InstanceFolder::fitting(native(folder)))) {}

SingleInstance::~SingleInstance() {
    stop();
}

QString SingleInstance::privateFolder(const QString& parent) {
    return fromNative(PrivateFolder::in(native(parent)));
}

QString SingleInstance::ownFolder(const QString& folder) {
    return fromNative(PrivateFolder::own(native(folder)));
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
    return fromNative(InstanceFolder::socketPath(native(m_folder)));
}

QByteArray SingleInstance::encode(const QList<QByteArray>& paths) {
    return QByteArray::fromStdString(HandOffMessage::encode(toPaths(paths)));
}

qint64 SingleInstance::frameLength(const QByteArray& buffer) {
    return HandOffMessage::frameLength(std::string_view(buffer.constData(), size_t(buffer.size())));
}

std::optional<QList<QByteArray>> SingleInstance::decode(const QByteArray& message) {
    const std::optional<std::vector<std::string>> paths =
        HandOffMessage::decode(std::string_view(message.constData(), size_t(message.size())));
    if (!paths)
        return std::nullopt;
    return fromPaths(*paths);
}

SingleInstance::Outcome SingleInstance::start(const QList<QByteArray>& absolutePaths) {
    return adopt(FrontDoor::start(native(m_folder), toPaths(absolutePaths)));
}

SingleInstance::Outcome SingleInstance::adopt(FrontDoor::Result door) {
    m_lock = std::make_unique<InstanceLock>(std::move(door.lock));
    m_error = QString::fromStdString(door.error);
    m_formerHolders.clear();
    for (const pid_t holder : door.formerHolders)
        m_formerHolders.append(holder);
    if (door.outcome != FrontDoor::Outcome::HandedOff && !door.left.empty())
        m_inbox.post(fromPaths(door.left));
    switch (door.outcome) {
    case FrontDoor::Outcome::Primary:
        return Outcome::Primary;
    case FrontDoor::Outcome::HandedOff:
        return Outcome::HandedOff;
    case FrontDoor::Outcome::Alone:
        break;
    }
    return Outcome::Alone;
}

SingleInstance::Outcome SingleInstance::adopt(const TaviDoorState& door) {
    FrontDoor::Result result;
    result.outcome = door.primary ? FrontDoor::Outcome::Primary : FrontDoor::Outcome::Alone;
    if (door.primary)
        result.lock = InstanceLock::adopt(door.lockDescriptor,
                                          InstanceFolder::lockPath(door.folder ? door.folder : ""));
    result.error = door.error ? door.error : "";
    for (std::size_t i = 0; i < door.documentCount; ++i)
        result.left.emplace_back(door.documents[i]);
    result.formerHolders.assign(door.formerHolders, door.formerHolders + door.formerHolderCount);
    return adopt(std::move(result));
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
