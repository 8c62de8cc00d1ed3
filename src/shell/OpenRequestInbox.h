#pragma once

#include <QByteArray>
#include <QList>
#include <QMutex>

#include <optional>

// Open requests waiting for the run: the documents of this start and of
// every later start handed over to it, each request the absolute paths of
// its documents as the system gave them (bytes, not necessarily UTF-8).
// Later starts post from the instance socket's own thread while the main
// thread may be busy reading a document; the run takes the requests between
// documents and closes the inbox before its final launches, so that a
// request is either read and launched by this run or refused as too late,
// never accepted and then forgotten.
class OpenRequestInbox {
public:
    // Adds one request at the end; false once the inbox is closed.
    bool post(QList<QByteArray> paths);
    // The oldest waiting request, taken out of the inbox.
    std::optional<QList<QByteArray>> take();
    // Closes the inbox if no request waits, in one step with the test.
    // Returns whether it is closed.
    bool closeIfEmpty();
    // Closes the inbox; requests still waiting are dropped.
    void close();

private:
    QMutex m_mutex;
    QList<QList<QByteArray>> m_waiting;
    bool m_closed = false;
};
