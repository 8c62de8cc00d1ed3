#pragma once

// The comment scan as it was before it learned to jump from comment to
// comment: every line is split off and looked at. Kept unchanged as the
// oracle that the faster scan must agree with (the differential tests and
// the fuzz target).

#include <QString>

#include <algorithm>
#include <cstring>
#include <string>
#include <string_view>

#include "inspection/CommentScan.h"
#include "inspection/FileChunks.h"
#include "platform/Clock.h"
#include "settings/Preferences.h"

// Splits a file into lines while reading it in pieces. A carriage return, a
// line feed or both end a line. Lines longer than kMaxLineBytes are cut there.
class LineByLineReader {
public:
    static constexpr qsizetype kMaxLineBytes = 1024 * 1024;

    explicit LineByLineReader(const QString& path) : m_file(path) {}

    // The next line without its terminator; false at the end of the file.
    bool next(std::string_view& line) {
        if (m_pos >= static_cast<qsizetype>(m_piece.size()) && !refill())
            return false;

        qsizetype end = lineEnd();
        if (end < static_cast<qsizetype>(m_piece.size())) {
            line = m_piece.substr(static_cast<size_t>(m_pos), static_cast<size_t>(end - m_pos));
            m_consumed += end - m_pos + 1;
            m_pos = end + 1;
            return true;
        }

        m_pending.assign(m_piece.data() + m_pos,
                         static_cast<size_t>(std::min<qsizetype>(end - m_pos, kMaxLineBytes)));
        m_consumed += end - m_pos;
        m_pos = end;
        while (refill()) {
            end = lineEnd();
            const qsizetype room = kMaxLineBytes - static_cast<qsizetype>(m_pending.size());
            m_pending.append(m_piece.data(),
                             static_cast<size_t>(std::clamp<qsizetype>(end, 0, room)));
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

    bool atEnd() { return m_pos >= static_cast<qsizetype>(m_piece.size()) && !refill(); }

    qint64 consumed() const { return m_consumed; }

private:
    bool refill() {
        if (m_eof)
            return false;
        m_piece = m_file.next();
        m_pos = 0;
        m_nextCr = -1;
        m_nextLf = -1;
        if (m_piece.empty()) {
            m_eof = true;
            return false;
        }
        return true;
    }

    qsizetype lineEnd() {
        const auto size = static_cast<qsizetype>(m_piece.size());
        const auto find = [&](char c) -> qsizetype {
            const void* hit =
                std::memchr(m_piece.data() + m_pos, c, static_cast<size_t>(size - m_pos));
            return hit ? static_cast<const char*>(hit) - m_piece.data() : size;
        };
        if (m_nextCr < m_pos)
            m_nextCr = find('\r');
        if (m_nextLf < m_pos)
            m_nextLf = find('\n');
        return std::min(m_nextCr, m_nextLf);
    }

    FileChunks m_file;
    std::string_view m_piece;
    qsizetype m_pos = 0;
    qsizetype m_nextCr = -1;
    qsizetype m_nextLf = -1;
    bool m_eof = false;
    qint64 m_consumed = 0;
    std::string m_pending;
};

// The scan loop over every line, with its clock schedule: before the first
// line, then after every 1,024 lines or 64 KiB.
inline void ScanCommentsLineByLine(FileClass& record, double start, double& t, bool useTimeLimit) {
    LineByLineReader reader(record.File.filePath());
    qint64 linesAtLastCheck = 0;
    qint64 bytesAtLastCheck = 0;
    qint64 lines = 0;
    bool firstCheck = true;
    std::string_view line;
    while (true) {
        if (useTimeLimit && (firstCheck || lines - linesAtLastCheck >= 1024 ||
                             reader.consumed() - bytesAtLastCheck >= 64 * 1024)) {
            firstCheck = false;
            linesAtLastCheck = lines;
            bytesAtLastCheck = reader.consumed();
            const auto now = static_cast<double>(Clock::instance().microseconds());
            if ((now - start) / 1'000'000.0 > static_cast<double>(Preferences::pTimeLimit)) {
                record.IsTimeOut = true;
                break;
            }
        }
        if (FileInfo::CommentScanSettled(record))
            break;
        if (!reader.next(line))
            break;
        ++lines;
        if (FileInfo::TakeCommentLine(record, line, t))
            break;
        if (reader.atEnd())
            break;
    }
}
