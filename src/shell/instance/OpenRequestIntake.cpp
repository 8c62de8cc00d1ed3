#include "shell/instance/OpenRequestIntake.h"

#include <QFile>
#include <QFileInfo>
#include <QThread>

#include <cerrno>
#include <sys/stat.h>

#include "door/HandOffMessage.h"
#include "platform/AppHost.h"
#include "platform/RecentProcesses.h"
#include "shell/DocumentFailure.h"
#include "shell/DropApplication.h"
#include "shell/instance/OpenRequestInbox.h"
#include "support/ByteNames.h"
#include "texts/Localized.h"

namespace {

// How often the run looks again for starts on their way: one ends within
// milliseconds of handing over, and each look reads a few files of each
// start, which on a loaded machine is time taken from the starts.
constexpr unsigned long kStartsPollMs = 20;

// What the intake would accept by its kind: a missing item or a folder is
// rejected without a word, whatever its name.
bool mayBeADocument(const QByteArray& path) {
    struct stat info {};
    if (::stat(path.constData(), &info) != 0)
        return errno != ENOENT && errno != ENOTDIR;
    return !S_ISDIR(info.st_mode);
}

} // namespace

OpenRequestIntake::OpenRequestIntake(DropApplication& target, OpenRequestInbox* inbox,
                                     StartsQuestion startsUnderWay)
    : m_target(target), m_inbox(inbox), m_startsUnderWay(std::move(startsUnderWay)) {}

OpenRequestIntake::Hold::Hold(OpenRequestIntake* intake) : m_intake(intake) {
    if (m_intake) {
        m_was = m_intake->m_held;
        m_intake->m_held = true;
    }
}

OpenRequestIntake::Hold::~Hold() {
    if (m_intake)
        m_intake->m_held = m_was;
}

void OpenRequestIntake::pickUp() {
    if (!m_inbox || m_held)
        return;
    while (const std::optional<QList<QByteArray>> request = m_inbox->take())
        openRequest(*request);
}

void OpenRequestIntake::openRequest(const QList<QByteArray>& paths) {
    if (paths.isEmpty()) {
        AppHost::instance().setFrontmost();
        return;
    }
    QList<QFileInfo> items;
    QList<QByteArray> unusable;
    QList<QByteArray> unfound;
    for (const QByteArray& path : paths) {
        // Given relative to a working folder that is gone, it names no file
        // anyone can find.
        if (path.startsWith(HandOffMessage::kUnfound)) {
            unfound.append(path.mid(1));
            continue;
        }
        const QString name = QFile::decodeName(path);
        // Files are named by text here. A name whose bytes are not valid in
        // the system's encoding would come back as other bytes, possibly the
        // name of another file that looks alike, so it is not opened at all.
        if (ByteNames::isText(path))
            items.append(QFileInfo(name));
        else if (mayBeADocument(path))
            unusable.append(path);
    }
    {
        // Nothing else is picked up while the alerts wait: a request taken
        // now could start the run before this one's documents have joined it.
        const Hold hold(this);
        for (const QByteArray& name : std::as_const(unfound))
            reportDocumentFailure(ByteNames::shown(name), true,
                                  Localized::kAlert_WorkingFolderGone());
        for (const QByteArray& path : std::as_const(unusable))
            reportDocumentFailure(ByteNames::shown(path.mid(path.lastIndexOf('/') + 1)), true,
                                  Localized::kAlert_NameNotUtf8());
    }
    m_target.deliver(AppleEvent::openDocuments(items));
}

bool OpenRequestIntake::startsUnderWay(StartsUnderWay::Look look) const {
    return m_inbox && m_startsUnderWay && m_startsUnderWay(look);
}

bool OpenRequestIntake::closeIfNoneToCome() {
    // Requests still waiting in the inbox, and starts still on their way to
    // it, are documents to come. A start that came up after the program's
    // recent walk would be told that it is too late: the look that closes
    // the inbox walks the process list now.
    return !startsUnderWay(StartsUnderWay::Look::Now) && closeInbox();
}

bool OpenRequestIntake::closeInbox() {
    if (m_inbox && !m_inbox->closeIfEmpty())
        return false;
    // Nothing is handed over from here on: later starts of the program
    // form a batch of their own.
    RecentProcesses::stopWatchingStarts();
    return true;
}

bool OpenRequestIntake::closeOrWait() {
    // Starts made together with this one may still be on their way: their
    // documents join this batch rather than launching apart. While they are
    // seen, the recent walk is enough to go on waiting.
    if (startsUnderWay(StartsUnderWay::Look::Recent)) {
        QThread::msleep(kStartsPollMs);
        return false;
    }
    // The recent walk may be half a second old, and a start that came up
    // since would launch its documents apart: the look that closes the
    // inbox walks the process list now.
    if (startsUnderWay(StartsUnderWay::Look::Now))
        return false;
    // Closed in one step with the test that nothing waits: a later start is
    // either picked up before the next look or told that it is too late.
    if (closeInbox())
        return true;
    // A start was told its request is taken and has yet to confirm.
    m_inbox->waitWhileHeld(int(kStartsPollMs));
    return false;
}
