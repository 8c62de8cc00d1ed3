/*
 * Turns the pieces FileChunks hands out, with no overlap, into lines: each line ends at the nearer
 * of the next CR and LF, and a line that crosses a piece end is gathered in m_pending. consumed()
 * counts every byte passed, cut bytes too.
 */
#include "inspection/LineReader.h"

#include <algorithm>
#include <cstring>

LineReader::LineReader(const QString& path) : m_file(path) {}

bool LineReader::refill() {
    if (m_eof)
        return false;
    m_piece = m_file.next();
    // -1 puts both cached terminator positions behind m_pos, so lineEnd() searches the new piece
    // afresh.
    m_pos = 0;
    m_nextCr = -1;
    m_nextLf = -1;
    if (m_piece.empty()) {
        m_eof = true;
        return false;
    }
    return true;
}

bool LineReader::atEnd() {
    return m_pos >= static_cast<qsizetype>(m_piece.size()) && !refill();
}

qsizetype LineReader::lineEnd() {
    const auto size = static_cast<qsizetype>(m_piece.size());
    const auto find = [&](char c) -> qsizetype {
        const void* hit = std::memchr(m_piece.data() + m_pos, c, static_cast<size_t>(size - m_pos));
        return hit ? static_cast<const char*>(hit) - m_piece.data() : size;
    };
    // A miss caches the piece size, which is reused until m_pos reaches it.
    if (m_nextCr < m_pos)
        m_nextCr = find('\r');
    if (m_nextLf < m_pos)
        m_nextLf = find('\n');
    return std::min(m_nextCr, m_nextLf);
}

bool LineReader::next(std::string_view& line) {
    if (m_pos >= static_cast<qsizetype>(m_piece.size()) && !refill())
        return false;

    qsizetype end = lineEnd();
    if (end < static_cast<qsizetype>(m_piece.size())) {
        line = m_piece.substr(static_cast<size_t>(m_pos), static_cast<size_t>(end - m_pos));
        // +1 skips the terminator; a CR LF pair gives this line, then an empty one ending at the
        // LF.
        m_consumed += end - m_pos + 1;
        m_pos = end + 1;
        return true;
    }

    // The line runs past this piece: gather it (up to the cap) across pieces.
    m_pending.assign(m_piece.data() + m_pos,
                     static_cast<size_t>(std::min<qsizetype>(end - m_pos, kMaxLineBytes)));
    m_consumed += end - m_pos;
    m_pos = end;
    // Bytes are appended only while the line is under kMaxLineBytes; a file ending first returns
    // the unterminated line.
    while (refill()) {
        end = lineEnd();
        const qsizetype room = kMaxLineBytes - static_cast<qsizetype>(m_pending.size());
        m_pending.append(m_piece.data(), static_cast<size_t>(std::clamp<qsizetype>(end, 0, room)));
        if (end < static_cast<qsizetype>(m_piece.size())) {
            m_consumed += end + 1;
            m_pos = end + 1;
            line = m_pending;
            return true;
        }
        m_consumed += end;
        m_pos = end;
    }
    line = m_pending;
    return true;
}
