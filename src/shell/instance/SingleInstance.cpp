/*
 * Takes over the lock and leftover documents the front door settled, then serves the instance
 * socket on a thread of its own. The serving thread's InboxReceiver forwards hold, confirm and
 * release to the inbox and notes processes that reached the instance. stop() undoes serve() in a
 * fixed order: inbox, thread, socket, lock.
 */
#include "shell/instance/SingleInstance.h"

#include <QFile>

#include <system_error>

#include "door/HandOffMessage.h"
#include "door/InstanceFolder.h"
#include "door/InstanceServer.h"
#include "platform/ProcessList.h"

namespace {

// Copies each path's bytes unchanged, so names that are not valid text survive.
QList<QByteArray> fromPaths(const std::vector<std::string>& paths) {
    QList<QByteArray> converted;
    converted.reserve(qsizetype(paths.size()));
    for (const std::string& path : paths)
        converted.append(QByteArray::fromStdString(path));
    return converted;
}

// Folder names cross into the door code as bytes in the system's file name encoding and come back
// through fromNative.
std::string native(const QString& folder) {
    return QFile::encodeName(folder).toStdString();
}

QString fromNative(const std::string& folder) {
    return QFile::decodeName(QByteArray::fromStdString(folder));
}

// The serving thread's requests go to the run's inbox.
class InboxReceiver final : public InstanceServer::Receiver {
public:
    InboxReceiver(SingleInstance* owner, OpenRequestInbox* inbox)
        : m_owner(owner), m_inbox(inbox) {}

    bool hold() override { return m_inbox->hold(); }
    bool confirm(HandOffMessage::Paths paths) override {
        return m_inbox->confirm(fromPaths(paths));
    }
    void release() override { m_inbox->release(); }
    void reached(pid_t pid) override { m_owner->noteReached(pid); }
    // A process whose details cannot be read counts as not stopped.
    bool isStopped(pid_t pid) override {
        const std::optional<ProcessDetails> details = ProcessList::instance().details(pid);
        return details && details->stopped;
    }
    // Runs on the serving thread; receivers connected to the signal see it from that thread.
    void joined(std::size_t count) override { emit m_owner->requestPosted(qsizetype(count)); }

private:
    SingleInstance* m_owner;
    OpenRequestInbox* m_inbox;
};

} // namespace

// An empty folder means the user's own folder; a given one goes through fitting, which may replace
// it when its socket path would be too long.
SingleInstance::SingleInstance(const QString& folder)
    : m_folder(fromNative(folder.isEmpty() ? InstanceFolder::forThisUser()
                                           : InstanceFolder::fitting(native(folder)))) {}

SingleInstance::~SingleInstance() {
    stop();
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

SingleInstance::Outcome SingleInstance::adopt(FrontDoor::Result door) {
    m_lock = std::make_unique<InstanceLock>(std::move(door.lock));
    m_error = QString::fromStdString(door.error);
    m_formerHolders.clear();
    for (const pid_t holder : door.formerHolders)
        m_formerHolders.append(holder);
    // Documents this process runs itself become the first request in the inbox; after a hand-off
    // the instance has them all.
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
    // Only the instance adopts the descriptor; a null folder counts as empty, which gives an empty
    // lock path.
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
    // Without a held lock there is nothing to serve, so no socket is made.
    if (!m_lock || !m_lock->isLocked())
        return false;
    m_receiver = std::make_unique<InboxReceiver>(this, &m_inbox);
    m_server = std::make_unique<InstanceServer>(native(socketPath()), *m_receiver);
    std::string error;
    if (!m_server->listen(error)) {
        m_error = QString::fromStdString(error);
        m_server.reset();
        // The lock stays held but tells later starts nobody answers, so they run their documents
        // at once.
        m_lock->markServesNobody();
        return false;
    }
    try {
        // The thread uses the server through a raw pointer; stop() joins it before the server is
        // reset.
        m_thread = std::thread([server = m_server.get()] { server->serve(); });
    } catch (const std::system_error& failure) {
        // Nobody would answer on the socket: later starts are told at once,
        // by the lock, that they are on their own.
        m_error = QStringLiteral("the serving thread cannot be started: %1")
                      .arg(QString::fromLocal8Bit(failure.what()));
        m_server.reset();
        m_lock->markServesNobody();
        return false;
    }
    return true;
}

void SingleInstance::stop() {
    // Closed first, so a confirm or post that arrives from the serving thread now is refused
    // rather than accepted and then forgotten.
    m_inbox.close();
    if (m_thread.joinable()) {
        // Without the interrupt, serve() would not return and the join would block.
        m_server->interrupt();
        m_thread.join();
    }
    m_server.reset(); // removes the socket
    m_lock.reset();   // after the socket is gone: the next start serves anew
}
