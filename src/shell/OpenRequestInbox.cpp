/*
 * Every call holds the one mutex, so posting threads and the taking thread see the queue and the
 * closed flag change together. Requests come out in the order they were posted.
 */
#include "shell/OpenRequestInbox.h"

#include <QMutexLocker>

bool OpenRequestInbox::post(QList<QByteArray> paths) {
    const QMutexLocker lock(&m_mutex);
    if (m_closed)
        return false;
    m_waiting.append(std::move(paths));
    return true;
}

std::optional<QList<QByteArray>> OpenRequestInbox::take() {
    const QMutexLocker lock(&m_mutex);
    if (m_waiting.isEmpty())
        return std::nullopt;
    return m_waiting.takeFirst();
}

bool OpenRequestInbox::closeIfEmpty() {
    const QMutexLocker lock(&m_mutex);
    // A waiting request keeps the inbox open, so that it is taken before the close.
    if (!m_waiting.isEmpty())
        return false;
    m_closed = true;
    return true;
}

void OpenRequestInbox::close() {
    const QMutexLocker lock(&m_mutex);
    m_closed = true;
    m_waiting.clear();
}
