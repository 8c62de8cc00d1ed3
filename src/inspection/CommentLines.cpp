/*
 * Hands out, one at a time, the lines of a file read through FileChunks whose start matches a
 * wanted creator prefix. next searches a window of the current piece with
 * ByteScan::FindCommentStart, cut off at the next pause offset. takeLine cuts the line found
 * there; a line that runs past its piece is gathered into m_pending across refills. refill carries
 * the old piece's last byte into m_before, so a line start at a piece boundary is still seen.
 */
#include "inspection/CommentLines.h"

#include <algorithm>

#include "inspection/ByteScan.h"

CommentLines::CommentLines(const QString& path) : m_file(path) {}

bool CommentLines::refill() {
    // Once a read comes back empty, m_eof stays set and no further read is asked for.
    if (m_eof)
        return false;
    if (!m_piece.empty())
        m_before = m_piece.back();
    m_piece = m_file.next();
    m_pieceOffset = m_file.pieceOffset();
    m_pos = 0;
    if (m_piece.empty()) {
        m_eof = true;
        return false;
    }
    return true;
}

CommentLines::Step CommentLines::next(std::string_view& line, unsigned words) {
    while (true) {
        if (m_pos >= static_cast<qsizetype>(m_piece.size()) && !refill())
            return Step::End;
        const qint64 here = m_pieceOffset + m_pos;
        // The end of the file is tested first, so a file ending exactly at a pause offset gives
        // End, not Pause.
        if (here >= m_pauseAt) {
            m_pauseAt = here + kPauseBytes;
            return Step::Pause;
        }
        const auto size = static_cast<qsizetype>(m_piece.size());
        // The window stops at the pause offset: here=60000, m_pos=10 and m_pauseAt=65536 give
        // until=min(size, 5546).
        const qsizetype until =
            static_cast<qsizetype>(std::min<qint64>(size, m_pos + (m_pauseAt - here)));
        const std::string_view window =
            m_piece.substr(static_cast<size_t>(m_pos), static_cast<size_t>(until - m_pos));
        const char before = m_pos > 0 ? m_piece[static_cast<size_t>(m_pos - 1)] : m_before;
        const auto found =
            static_cast<qsizetype>(ByteScan::FindCommentStart(window, before, words));
        if (m_pos + found < until) {
            line = takeLine(m_pos + found);
            return Step::Line;
        }
        m_pos = until;
    }
}

std::string_view CommentLines::takeLine(qsizetype start) {
    const auto size = static_cast<qsizetype>(m_piece.size());
    qsizetype end = start + static_cast<qsizetype>(
                                ByteScan::FindLineEnd(m_piece.substr(static_cast<size_t>(start))));
    // A CRLF ends the line at its CR, and the LF after it can never begin a prefix.
    if (end < size) {
        m_pos = end + 1;
        return m_piece.substr(static_cast<size_t>(start), static_cast<size_t>(end - start));
    }

    // The line runs past this piece: gather it (up to the cap) across pieces.
    m_pending.assign(m_piece.data() + start,
                     static_cast<size_t>(std::min<qsizetype>(end - start, kMaxLineBytes)));
    m_pos = size;
    while (refill()) {
        end = static_cast<qsizetype>(ByteScan::FindLineEnd(m_piece));
        const qsizetype room = kMaxLineBytes - static_cast<qsizetype>(m_pending.size());
        // Clamping to room keeps m_pending at most kMaxLineBytes, while the rest of the long line
        // is still read to its end.
        m_pending.append(m_piece.data(), static_cast<size_t>(std::clamp<qsizetype>(end, 0, room)));
        if (end < static_cast<qsizetype>(m_piece.size())) {
            m_pos = end + 1;
            return m_pending;
        }
        m_pos = static_cast<qsizetype>(m_piece.size());
    }
    return m_pending;
}
