#include "shell/SingleInstance.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QStandardPaths>
#include <QStringDecoder>
#include <QTimer>
#include <QtEndian>

#include <sys/stat.h>
#include <unistd.h>

namespace {

const QByteArray kMagic = QByteArrayLiteral("TAVI");
const QByteArray kAck = QByteArrayLiteral("OK");
constexpr int kHeader = 8; // magic, then the payload length (32 bits, big-endian)
constexpr int kAnswerTimeoutMs = 10000;
constexpr int kClientTimeoutMs = 5000;
constexpr int kMaxClients = 8;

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

QByteArray SingleInstance::encode(const QStringList& paths) {
    const QByteArray payload = paths.join(QChar(0)).toUtf8();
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

std::optional<QStringList> SingleInstance::decode(const QByteArray& message) {
    if (frameLength(message) != message.size() || message.size() < kHeader)
        return std::nullopt;
    const QByteArray payload = message.mid(kHeader);
    if (payload.isEmpty())
        return QStringList();
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = utf8(payload);
    if (utf8.hasError())
        return std::nullopt;
    const QStringList paths = text.split(QChar(0));
    for (const QString& path : paths) {
        if (path.isEmpty() || !QDir::isAbsolutePath(path))
            return std::nullopt;
    }
    return paths;
}

SingleInstance::Outcome SingleInstance::start(const QStringList& absolutePaths) {
    if (m_folder.isEmpty()) {
        m_error = QStringLiteral("no private runtime folder");
        return Outcome::Failed;
    }
    // Two starts at the same moment must not both become the running one.
    QLockFile lock(m_folder + QStringLiteral("/instance.lock"));
    if (!lock.tryLock(kAnswerTimeoutMs)) {
        m_error = QStringLiteral("could not lock the instance folder");
        return Outcome::Failed;
    }
    QLocalSocket probe;
    probe.connectToServer(socketPath());
    if (probe.waitForConnected(1000)) {
        probe.abort();
        return handOff(absolutePaths) ? Outcome::HandedOff : Outcome::Failed;
    }
    // Nobody answers: a socket left by an ended run is taken over.
    QLocalServer::removeServer(socketPath());
    return listen() ? Outcome::Primary : Outcome::Failed;
}

bool SingleInstance::handOff(const QStringList& paths) {
    QLocalSocket socket;
    socket.connectToServer(socketPath());
    if (!socket.waitForConnected(kAnswerTimeoutMs)) {
        m_error = socket.errorString();
        return false;
    }
    socket.write(encode(paths));
    if (!socket.waitForBytesWritten(kAnswerTimeoutMs)) {
        m_error = socket.errorString();
        return false;
    }
    QByteArray answer;
    while (answer.size() < kAck.size() && socket.waitForReadyRead(kAnswerTimeoutMs))
        answer += socket.readAll();
    if (!answer.startsWith(kAck)) {
        m_error = QStringLiteral("the running instance did not take the documents");
        return false;
    }
    return true;
}

bool SingleInstance::listen() {
    m_server = new QLocalServer(this);
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    m_server->setMaxPendingConnections(kMaxClients);
    if (!m_server->listen(socketPath())) {
        m_error = m_server->errorString();
        delete m_server;
        m_server = nullptr;
        return false;
    }
    connect(m_server, &QLocalServer::newConnection, this, &SingleInstance::accept);
    return true;
}

void SingleInstance::stop() {
    if (!m_server)
        return;
    m_server->close();
    delete m_server;
    m_server = nullptr;
}

void SingleInstance::accept() {
    while (QLocalSocket* socket = m_server->nextPendingConnection()) {
        if (m_server->findChildren<QLocalSocket*>().size() > kMaxClients) {
            socket->abort();
            socket->deleteLater();
            continue;
        }
        // A client that never finishes its message is cut off.
        auto* timer = new QTimer(socket);
        timer->setSingleShot(true);
        connect(timer, &QTimer::timeout, socket, [socket] {
            socket->abort();
            socket->deleteLater();
        });
        timer->start(kClientTimeoutMs);
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] { readFrom(socket); });
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        if (socket->bytesAvailable() > 0)
            readFrom(socket);
    }
}

void SingleInstance::readFrom(QLocalSocket* socket) {
    QByteArray buffer = socket->property("taviBuffer").toByteArray();
    // Never hold more than one whole message's worth.
    buffer += socket->read(kHeader + kMaxPayload + 1 - buffer.size());
    const qint64 length = frameLength(buffer);
    if (length < 0) {
        socket->abort();
        socket->deleteLater();
        return;
    }
    if (length == 0) {
        socket->setProperty("taviBuffer", buffer);
        return;
    }
    socket->setProperty("taviBuffer", QByteArray());
    const std::optional<QStringList> paths = decode(buffer.left(length));
    if (!paths || buffer.size() != length) {
        socket->abort();
        socket->deleteLater();
        return;
    }
    socket->write(kAck);
    socket->flush();
    socket->disconnectFromServer();
    // Handled from the event loop, not from inside the socket's signal: the
    // documents may start a run that waits in windows.
    QMetaObject::invokeMethod(
        this, [this, received = *paths] { emit documentsReceived(received); },
        Qt::QueuedConnection);
}
