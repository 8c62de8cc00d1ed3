/*
 * Guards one queue of requests, a count of held places and a closed flag with one mutex. Post and
 * confirm append a request and wake any waiter, take removes the oldest, and closeIfEmpty or close
 * stop all later admission.
 */
#include "shell/instance/OpenRequestInbox.h"

#include <QMutexLocker>

bool OpenRequestInbox::post(QList<QByteArray> paths) {
    const QMutexLocker lock(&m_mutex);
    if (m_closed)
        return false;
    m_waiting.append(std::move(paths));
    // Wakes a main thread blocked in waitWhileHeld, so it takes the new request without waiting
    // out its timeout.
    m_changed.wakeAll();
    return true;
}

bool OpenRequestInbox::hold() {
    const QMutexLocker lock(&m_mutex);
    if (m_closed)
        return false;
    ++m_held;
    return true;
}

bool OpenRequestInbox::confirm(QList<QByteArray> paths) {
    const QMutexLocker lock(&m_mutex);
    // With places held the inbox is closed only by close(), which drops them.
    if (m_held == 0)
        return false;
    --m_held;
    m_waiting.append(std::move(paths));
    m_changed.wakeAll();
    return true;
}

void OpenRequestInbox::release() {
    const QMutexLocker lock(&m_mutex);
    // After close() has set the count to zero, a late release leaves it at zero rather than below.
    if (m_held > 0)
        --m_held;
    m_changed.wakeAll();
}

std::optional<QList<QByteArray>> OpenRequestInbox::take() {
    const QMutexLocker lock(&m_mutex);
    if (m_waiting.isEmpty())
        return std::nullopt;
    return m_waiting.takeFirst();
}

bool OpenRequestInbox::closeIfEmpty() {
    const QMutexLocker lock(&m_mutex);
    if (!m_waiting.isEmpty() || m_held > 0)
        return false;
    m_closed = true;
    return true;
}

// One bounded wait, not a loop: a wake-up or a timeout both return, and the caller looks again.
void OpenRequestInbox::waitWhileHeld(int ms) {
    QMutexLocker lock(&m_mutex);
    if (m_held > 0 && m_waiting.isEmpty())
        m_changed.wait(&m_mutex, QDeadlineTimer(ms));
}

void OpenRequestInbox::close() {
    const QMutexLocker lock(&m_mutex);
    m_closed = true;
    m_waiting.clear();
    m_held = 0;
    m_changed.wakeAll();
}
