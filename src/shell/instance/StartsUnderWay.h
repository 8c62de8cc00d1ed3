#pragma once

#include <QByteArray>
#include <QList>

#include <functional>
#include <optional>

#include "platform/ProcessList.h"

// Other starts of this program that may still hand their documents over to
// the running instance.
//
// A file manager opens several documents by starting the program once per
// document, all at the same moment. One start takes the instance lock and
// the others hand over to it, but loading the libraries alone can take
// seconds under load, so the instance may reach its final launches before
// they have arrived: they would be told that it is too late and form a
// batch of their own.
//
// A start on its way is, from the moment it is executed (still in the
// dynamic loader, before any of our code runs), a process of the same user
// running this very program file (the same device and inode, so a copy
// elsewhere or an older build replaced since is none), started with an
// environment that leads it to this instance's folder (InstanceFolder, as
// its front door will find it: the runtime folder however it is spelled,
// or the temporary folder's), and that has not yet finished with the
// instance. How long it has run says nothing: a start held up by a loaded
// machine is still on its way. The instance waits for what the starts do
// instead: while one is alive, runs (a stopped or traced one will not go
// on by itself) and has not finished with the instance, the inbox stays
// open. An instance of another folder (another session, a test) is no
// start of ours, and since it asks the same about us, two such instances
// never wait for each other.
class StartsUnderWay {
public:
    // folder: this instance's folder (InstanceFolder); none waits for
    // nobody. notStarts: processes known not to be starts on their way (an
    // instance seen holding the lock before this one, which is ending now).
    // reached: whether a process has finished with this instance (told
    // that it is too late, or gone its own way).
    explicit StartsUnderWay(QByteArray folder, QList<qint64> notStarts = {},
                            std::function<bool(qint64)> reached = {});

    // Which walk of the process list answers: the program's recent one
    // (RecentProcesses), which may be up to half a second old and so miss a
    // start that came up since, or one that shows every start made until
    // now (a new walk, unless no start of this program came since the last
    // one began).
    enum class Look { Recent, Now };

    // True while another start is on its way. False when this process
    // cannot be told apart from others, or has no folder.
    bool any(Look look = Look::Recent);

private:
    QList<qint64> m_notStarts;
    std::function<bool(qint64)> m_reached;
    QByteArray m_folder;
    bool m_known = false;
    std::optional<ProcessDetails> m_self;
};
