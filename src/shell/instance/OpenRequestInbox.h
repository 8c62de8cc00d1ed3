#pragma once

#include <QByteArray>
#include <QList>
#include <QMutex>
#include <QWaitCondition>

#include <optional>

// Open requests waiting for the run: the documents of this start and of
// every later start handed over to it, each request the absolute paths of
// its documents as the system gave them (bytes, not necessarily UTF-8).
// Later starts post from the instance socket's own thread while the main
// thread may be busy reading a document; the run takes the requests between
// documents and closes the inbox before its final launches, so that a
// request is either read and launched by this run or refused as too late,
// never accepted and then forgotten.
//
// A later start's request joins only once the start has confirmed that it
// knows it was taken. Until then it holds a place: the inbox does not close
// while a place is held, and a place given up (the start went away or
// stopped before confirming) leaves nothing behind.
class OpenRequestInbox {
public:
    // Adds one request at the end; false once the inbox is closed.
    bool post(QList<QByteArray> paths);
    // Holds a place for a request still to be confirmed; false once the
    // inbox is closed.
    bool hold();
    // The held place becomes a request at the end; false when the inbox
    // was closed for good meanwhile (the program is quitting).
    bool confirm(QList<QByteArray> paths);
    // The held place is given up.
    void release();
    // The oldest waiting request, taken out of the inbox.
    std::optional<QList<QByteArray>> take();
    // Closes the inbox if no request waits and no place is held, in one
    // step with the test. Returns whether it is closed.
    bool closeIfEmpty();
    // Waits while places are held and nothing waits, at most ms (so that
    // the caller can look at other things meanwhile).
    void waitWhileHeld(int ms);
    // Closes the inbox; requests still waiting are dropped.
    void close();

private:
    QMutex m_mutex;
    QWaitCondition m_changed;
    QList<QList<QByteArray>> m_waiting;
    int m_held = 0;
    bool m_closed = false;
};
