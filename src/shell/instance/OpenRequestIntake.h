#pragma once

#include <QByteArray>
#include <QList>

#include <functional>

#include "shell/instance/StartsUnderWay.h"

class DropApplication;
class OpenRequestInbox;

// The run's side of the hand-off. The requests waiting in the inbox (this
// start's documents and those handed over by later starts) become the
// application's open-document events, one per request, oldest first; and
// the run learns from here whether more documents may still come, so that
// it closes the inbox for its final launches only when none can.
class OpenRequestIntake {
public:
    // inbox: where the requests wait (none: every request arrives as an
    // event). startsUnderWay (when given): whether other starts may still
    // hand over, by the walk of the process list it is asked for.
    using StartsQuestion = std::function<bool(StartsUnderWay::Look)>;
    OpenRequestIntake(DropApplication& target, OpenRequestInbox* inbox,
                      StartsQuestion startsUnderWay = nullptr);

    // Delivers the waiting requests, oldest first, as open-document events:
    // the first one starts the run, which picks up the rest itself between
    // documents. Nothing is delivered while a Hold lives.
    void pickUp();
    // One open request: the documents' paths as the system gave them. A
    // name that cannot be opened as given, or that was given relative to a
    // working folder that is gone (HandOffMessage::kUnfound), gets an alert
    // and is left out; a request without documents brings the program to
    // the front.
    void openRequest(const QList<QByteArray>& paths);

    // Nothing is picked up while one lives: a request taken while an alert
    // of an open event waits would count as the next open event before that
    // one has started the run.
    class Hold {
    public:
        explicit Hold(OpenRequestIntake* intake);
        ~Hold();
        Hold(const Hold&) = delete;
        Hold& operator=(const Hold&) = delete;

    private:
        OpenRequestIntake* m_intake;
        bool m_was = false;
    };

    // True when no more documents can come: no start is on its way and
    // nothing waits. The inbox is then closed in the same step, so that a
    // later start is told it is too late rather than slip in after the test.
    bool closeIfNoneToCome();
    // Between the run's last document and its launches: closes the inbox
    // when no more documents can come (true); otherwise waits a moment for
    // those on their way (false), and the run looks again.
    bool closeOrWait();

private:
    bool startsUnderWay(StartsUnderWay::Look look) const;
    // Closes the inbox when nothing waits in it (true).
    bool closeInbox();

    DropApplication& m_target;
    OpenRequestInbox* m_inbox;
    StartsQuestion m_startsUnderWay;
    bool m_held = false;
};
