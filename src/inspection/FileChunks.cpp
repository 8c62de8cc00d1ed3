#include "inspection/FileChunks.h"

#include <QFile>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <unistd.h>

#include "inspection/FileInfo.h"
#include "inspection/OpenDocument.h"
#include "inspection/ReadingDeadline.h"

FileChunks::FileChunks(const QString& path, qint64 limit)
    : m_path(path), m_limit(limit), m_deadline(ReadingDeadline::current()) {
    if (const OpenDocument* document = OpenDocument::find(path)) {
        m_fd = document->descriptor();
        m_size = static_cast<qint64>(document->size());
        return;
    }
    m_own.emplace(QFile::encodeName(path).toStdString());
    switch (m_own->status()) {
    case OutsideFile::Status::Open:
        break;
    case OutsideFile::Status::NotRegular:
        fail("open", QString::fromLatin1(OutsideFile::describe(m_own->status())));
    default:
        fail("open", m_own->error());
    }
    m_fd = m_own->descriptor();
    m_size = static_cast<qint64>(m_own->size());
}

void FileChunks::fail(const char* action, const QString& reason) const {
    throw InspectionError(m_path,
                          QStringLiteral("%1 failed: %2").arg(QLatin1StringView(action), reason));
}

void FileChunks::fail(const char* action, int error) const {
    fail(action, QString::fromLocal8Bit(std::strerror(error)));
}

qsizetype FileChunks::fill(char* into, qsizetype size, qint64 at) {
    qsizetype filled = 0;
    while (filled < size) {
        // One read at a time is bounded, so that even on a slow medium the
        // deadline is asked again within a fraction of a second.
        if (m_deadline)
            m_deadline->beforeRead(m_hasRead);
        m_hasRead = true;
        const auto wanted = static_cast<size_t>(std::min(size - filled, kPieceSize));
        const ssize_t got = ::pread(m_fd, into + filled, wanted, at + filled);
        if (got < 0) {
            if (errno == EINTR)
                continue;
            fail("read", errno);
        }
        if (got == 0)
            break;
        filled += got;
        // A regular file's read comes back short at its end: once the bytes
        // it held when it was opened are all read, no further read is asked
        // for. (A size of 0 tells nothing: some files say 0 and hold bytes.)
        if (filled < size && m_size > 0 && at + filled >= m_size)
            break;
    }
    return filled;
}

std::string_view FileChunks::next(qsizetype keep) {
    if (!m_buffer) {
        // Sized to the file as it was opened (a small document needs no
        // full piece), and not filled before the reads fill it.
        qint64 expected = m_size;
        if (m_limit >= 0)
            expected = std::min(expected, m_limit);
        m_capacity =
            static_cast<qsizetype>(std::clamp<qint64>(expected + 1, kSmallestPiece, kPieceSize));
        m_buffer = std::make_unique_for_overwrite<char[]>(static_cast<size_t>(m_capacity));
    }
    keep = std::clamp<qsizetype>(keep, 0, std::min<qsizetype>(m_pieceSize, m_capacity / 2));
    if (keep > 0)
        std::memmove(m_buffer.get(), m_buffer.get() + (m_pieceSize - keep),
                     static_cast<size_t>(keep));

    qsizetype filled = keep;
    qsizetype wanted = m_atEnd ? 0 : m_capacity - keep;
    if (m_limit >= 0)
        wanted = static_cast<qsizetype>(std::min<qint64>(wanted, m_limit - m_read));
    const qsizetype fresh = filled;
    const qsizetype got = fill(m_buffer.get() + filled, wanted, m_read);
    filled += got;
    // A read cut short means the end of the file.
    m_atEnd = m_atEnd || got < wanted;
    if (filled == fresh) {
        m_pieceSize = 0;
        return {};
    }
    m_pieceOffset = m_read - keep;
    m_read += filled - keep;
    m_pieceSize = filled;
    return {m_buffer.get(), static_cast<size_t>(filled)};
}

QByteArray FileChunks::readAt(qint64 offset, qsizetype size) {
    if (offset < 0 || size <= 0)
        return {};
    if (m_limit >= 0)
        size = static_cast<qsizetype>(std::clamp<qint64>(m_limit - offset, 0, size));
    QByteArray bytes(size, Qt::Uninitialized);
    bytes.truncate(fill(bytes.data(), size, offset));
    return bytes;
}
