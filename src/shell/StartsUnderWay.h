#pragma once

#include <QByteArray>
#include <QDeadlineTimer>
#include <QList>

#include <optional>

#include "platform/ProcessList.h"

// Other starts of this program that may still hand their documents over to
// the running instance.
//
// A file manager opens several documents by starting the program once per
// document, all at the same moment. One start takes the instance lock and
// the others hand over to it, but loading the libraries alone can take a
// few hundred milliseconds under load, so the instance may reach its final
// launches before they have arrived: they would be told that it is too
// late and launch their documents on their own. Waiting a fixed time for
// them would make every single start that much slower.
//
// A start on its way is, from the moment it is executed (still in the
// dynamic loader, before any of our code runs), a young process of the same
// user running this very program file (the same device and inode, so a
// copy elsewhere or an older build replaced since is none), started for
// the same runtime folder, where it will look for the instance. An
// instance for another runtime folder (another session, a test) is no
// start of ours, and since it asks the same about us, two such instances
// never wait for each other. The instance asks just before it closes its
// inbox; with none around it goes on at once, otherwise it keeps taking
// requests until they have handed over and ended. The wait is bounded, so
// a stopped start, or a run of ours that will not hand over (one told that
// it came too late), costs at most that.
class StartsUnderWay {
public:
    // The longest wait, in all.
    static constexpr int kMaxWaitMs = 2000;
    // A process of ours that has run this long has passed its hand-off: a
    // start hands over within milliseconds of leaving the loader.
    static constexpr qint64 kStartUpMs = 5000;

    // notStarts: processes known not to be starts on their way (an instance
    // seen holding the lock before this one, which is ending now).
    explicit StartsUnderWay(QList<qint64> notStarts = {}, int maxWaitMs = kMaxWaitMs);

    // True while another start may be on its way: walks the process list on
    // every call. False for good once maxWaitMs have passed since the first
    // call, or when this process cannot be told apart from others.
    bool any();

private:
    QList<qint64> m_notStarts;
    int m_maxWaitMs;
    std::optional<QDeadlineTimer> m_deadline;
    std::optional<ProcessDetails> m_self;
    std::optional<QByteArray> m_runtimeFolder;
};
