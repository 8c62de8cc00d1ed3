#pragma once

#include <QByteArray>
#include <QList>
#include <QMutex>
#include <QObject>
#include <QSet>
#include <QString>

#include <memory>
#include <optional>
#include <thread>

#include "door/ApplicationEntry.h"
#include "door/FrontDoor.h"
#include "door/HandOffMessage.h"
#include "door/InstanceFolder.h"
#include "door/InstanceLock.h"
#include "door/InstanceServer.h"
#include "shell/instance/OpenRequestInbox.h"

// One running program per user, the instance's side. Who is the instance
// is settled by the front door (FrontDoor: the lock, and the hand-off of a
// later start's documents) before the application is loaded; the instance
// takes over what the door holds, and serves a local socket in the private
// folder (InstanceServer). Messages are framed and bounded (HandOffMessage); anything that
// does not parse is dropped.
//
// The socket is served on a thread of its own: the main thread reads
// documents outside the event loop (a large one can take seconds), and a
// hand-off must still be answered at once. The serving thread only parses
// and posts to the inbox; the run on the main thread takes the requests
// from there. A request joins the run only once both sides know it was
// handed over; the instance says "LATE" once the run has closed the inbox
// for its final launches, and the later start then waits for it to end and
// tries again: it becomes the next instance or hands over to whichever
// start did, so that late starts regroup into one batch. Whatever cannot be
// handed over (the instance is stopped or stuck) the later start runs
// itself.
class SingleInstance : public QObject {
    Q_OBJECT
public:
    // folder: where the lock and the socket live; empty for the user's
    // runtime folder.
    explicit SingleInstance(const QString& folder = QString());
    ~SingleInstance() override;

    enum class Outcome {
        Primary,   // this process holds the lock: serve() next, then run
        Alone,     // run without serving (no private folder, or the
                   // instance is stopped or stuck)
        HandedOff, // the running instance took every document
    };
    // Takes over what the front door settled (it took the lock, or handed
    // the documents over to the instance that holds it): the lock, the
    // documents this process runs itself and the holders it saw.
    Outcome adopt(FrontDoor::Result door);
    Outcome adopt(const TaviDoorState& door);
    // The instance only: serves the socket on its own thread (needs the
    // application object). On failure (no socket, no thread) the lock says
    // so (it stays held, so that no other instance forms while this one
    // runs): later starts run their documents themselves at once rather
    // than wait for an answer.
    bool serve();
    // Stops serving, removes the socket and gives up the lock (before the
    // process ends). Requests still waiting are dropped.
    void stop();

    OpenRequestInbox& inbox() { return m_inbox; }
    // The processes that held the lock while the front door tried to take it: for
    // the instance these are runs that have ended or are ending.
    QList<qint64> formerHolders() const { return m_formerHolders; }
    // Whether the process has reached this instance and will hand nothing
    // more over to it: it was told that it is too late, or it gave up and
    // runs its documents itself. (A start still handing over is on its way
    // until it ends.)
    bool hasReached(qint64 pid) const;
    // The serving thread notes each such process.
    void noteReached(qint64 pid);
    // Where the lock and the socket live.
    QString folder() const { return m_folder; }
    QString socketPath() const;
    QString errorString() const { return m_error; }

signals:
    // Emitted from the serving thread when a request (of count documents)
    // was posted to the inbox.
    void requestPosted(qsizetype count);

private:
    QString m_folder;
    QString m_error;
    OpenRequestInbox m_inbox;
    QList<qint64> m_formerHolders;
    mutable QMutex m_reachedMutex;
    QSet<qint64> m_reached;
    std::unique_ptr<InstanceLock> m_lock;
    std::unique_ptr<InstanceServer::Receiver> m_receiver;
    std::unique_ptr<InstanceServer> m_server;
    std::thread m_thread;
};
