/*
 * Watches one file for IN_OPEN reports through an inotify descriptor. opened() and restart() pull
 * in every waiting report through takeReports(), which sets m_opened on an opening and m_lost once
 * reports can no longer be trusted. From then on opened() answers true. restart() gives the same
 * answer, then clears m_opened.
 */
#include "outside/FileOpenWatch.h"

#include <sys/inotify.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

FileOpenWatch::FileOpenWatch(const char* path) {
    m_descriptor = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    // Watches are few per user and may run out: then every look is an
    // opening.
    if (m_descriptor >= 0)
        m_watch = ::inotify_add_watch(m_descriptor, path, IN_OPEN);
    // m_watch stays -1 when either call failed, so such a watch is lost from the start.
    m_lost = m_watch < 0;
}

void FileOpenWatch::stop() {
    if (m_watch >= 0)
        ::inotify_rm_watch(m_descriptor, m_watch);
    m_watch = -1;
    m_lost = true;
}

FileOpenWatch::~FileOpenWatch() {
    if (m_descriptor >= 0)
        ::close(m_descriptor);
}

bool FileOpenWatch::restart() {
    const bool noted = opened();
    m_opened = false;
    return noted;
}

bool FileOpenWatch::opened() {
    return !takeReports() || m_opened;
}

bool FileOpenWatch::takeReports() {
    if (m_lost)
        return false;
    alignas(inotify_event) char buffer[4096];
    for (;;) {
        const ssize_t length = ::read(m_descriptor, buffer, sizeof buffer);
        if (length < 0 && errno == EINTR)
            continue;
        // The descriptor is non-blocking: EAGAIN means the queue is empty and every report has
        // been taken in.
        if (length < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
            return true;
        if (length <= 0) {
            m_lost = true;
            return false;
        }
        for (ssize_t offset = 0; offset + ssize_t(sizeof(inotify_event)) <= length;) {
            inotify_event event;
            std::memcpy(&event, buffer + offset, sizeof event);
            // Reports dropped for want of room, or the watch gone with its
            // file: nothing more can be told.
            if (event.mask & (IN_Q_OVERFLOW | IN_IGNORED)) {
                m_lost = true;
                return false;
            }
            if (event.mask & IN_OPEN)
                m_opened = true;
            // Each event is followed by its name, event.len bytes, so the next event lies past
            // both.
            offset += ssize_t(sizeof(inotify_event) + event.len);
        }
    }
}
