#include "shell/SingleInstance.h"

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

#include <sys/stat.h>
#include <unistd.h>

namespace {

const QByteArray kMagic = QByteArrayLiteral("TAVI");
const QByteArray kAccepted = QByteArrayLiteral("OK");
const QByteArray kTooLate = QByteArrayLiteral("LATE");
constexpr int kHeader = 8; // magic, then the payload length (32 bits, big-endian)
// A later start keeps trying this long while the lock is held but nobody
// answers yet: the instance is between taking the lock and serving, or is
// ending. Both take milliseconds; this bounds the pathological cases.
constexpr int kClaimTimeoutMs = 10000;
constexpr int kRetryPauseMs = 5;
// The instance answers from its serving thread within milliseconds; one
// that connected, took a message and says nothing this long is stuck.
constexpr int kAnswerTimeoutMs = 5000;
// A client that never finishes its message is cut off.
constexpr int kClientTimeoutMs = 5000;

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
// of its message read so far.
class Clients {
public:
    Clients(SingleInstance* owner, OpenRequestInbox* inbox) : m_owner(owner), m_inbox(inbox) {}

    void add(QLocalSocket* socket) {
        if (m_sockets.size() >= SingleInstance::kMaxClients)
            drop(m_sockets.first());
        m_sockets.append(socket);
        m_buffers.insert(socket, QByteArray());
        QTimer::singleShot(kClientTimeoutMs, socket, [this, socket] { drop(socket); });
        QObject::connect(socket, &QLocalSocket::readyRead, socket,
                         [this, socket] { read(socket); });
        QObject::connect(socket, &QLocalSocket::disconnected, socket, [this, socket] {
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
    void read(QLocalSocket* socket) {
        if (!m_buffers.contains(socket))
            return;
        QByteArray& buffer = m_buffers[socket];
        // Never hold more than one whole message's worth.
        buffer += socket->read(kHeader + SingleInstance::kMaxPayload + 1 - buffer.size());
        const qint64 length = SingleInstance::frameLength(buffer);
        if (length == 0)
            return;
        const std::optional<QList<QByteArray>> paths =
            length > 0 && buffer.size() == length ? SingleInstance::decode(buffer) : std::nullopt;
        if (!paths) {
            drop(socket);
            return;
        }
        forget(socket);
        const bool posted = m_inbox->post(*paths);
        socket->write(posted ? kAccepted : kTooLate);
        socket->disconnectFromServer();
        if (posted)
            emit m_owner->requestPosted(paths->size());
    }

    void forget(QLocalSocket* socket) {
        m_sockets.removeOne(socket);
        m_buffers.remove(socket);
    }

    void drop(QLocalSocket* socket) {
        if (!m_buffers.contains(socket))
            return; // answered already, or gone
        forget(socket);
        socket->abort();
        socket->deleteLater();
    }

    SingleInstance* m_owner;
    OpenRequestInbox* m_inbox;
    QList<QLocalSocket*> m_sockets;
    QHash<QLocalSocket*, QByteArray> m_buffers;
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
}

SingleInstance::~SingleInstance() {
    stop();
}

QString SingleInstance::privateFolder(const QString& parent) {
    if (parent.isEmpty())
        return QString();
    const QString folder = parent + QStringLiteral("/tavi-ai");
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
    const QDeadlineTimer deadline(kClaimTimeoutMs);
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
        switch (send(messages.at(sent), kAnswerTimeoutMs)) {
        case Answer::Accepted:
            pathsSent += messages.at(sent).size();
            if (++sent == messages.size()) {
                m_lock.reset();
                return Outcome::HandedOff;
            }
            continue;
        case Answer::TooLate:
            // The instance is launching its batch and ends: run these here.
            m_lock.reset();
            runHere(absolutePaths.mid(pathsSent));
            return Outcome::Alone;
        case Answer::Hung:
            m_error = QStringLiteral("the running instance received the documents but did not "
                                     "answer within %1 s")
                          .arg(kAnswerTimeoutMs / 1000);
            m_lock.reset();
            return Outcome::Failed;
        case Answer::None:
            break;
        }
        if (deadline.hasExpired()) {
            m_error = QStringLiteral("the running instance did not answer within %1 s")
                          .arg(kClaimTimeoutMs / 1000);
            m_lock.reset();
            return Outcome::Failed;
        }
        QThread::msleep(kRetryPauseMs);
    }
}

SingleInstance::Answer SingleInstance::send(const QList<QByteArray>& paths, int timeoutMs) {
    QLocalSocket socket;
    socket.connectToServer(socketPath());
    if (!socket.waitForConnected(1000))
        return Answer::None; // nobody serves (yet, or any more)
    const QDeadlineTimer deadline(timeoutMs);
    socket.write(encode(paths));
    QByteArray answer;
    for (;;) {
        answer += socket.readAll();
        if (answer == kAccepted)
            return Answer::Accepted;
        if (answer == kTooLate)
            return Answer::TooLate;
        if (!kAccepted.startsWith(answer) && !kTooLate.startsWith(answer))
            return Answer::None;
        if (socket.state() != QLocalSocket::ConnectedState && socket.bytesAvailable() == 0)
            return Answer::None; // cut off before an answer: nothing was taken
        if (deadline.hasExpired())
            return Answer::Hung;
        if (socket.bytesToWrite() > 0)
            socket.waitForBytesWritten(int(std::max<qint64>(1, deadline.remainingTime())));
        else
            socket.waitForReadyRead(int(std::max<qint64>(1, deadline.remainingTime())));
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
