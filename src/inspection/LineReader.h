#pragma once

#include <QString>

#include <string>
#include <string_view>

#include "inspection/FileChunks.h"

// Splits a file into lines while reading it in pieces. A carriage return, a
// line feed or both end a line; the empty lines this makes between a CR and
// its LF carry nothing the comment scan looks for. Lines longer than
// kMaxLineBytes are cut there, so one endless line cannot exhaust memory.
class LineReader {
public:
    static constexpr qsizetype kMaxLineBytes = 1024 * 1024;

    explicit LineReader(const QString& path);

    // The next line without its terminator; false at the end of the file.
    // The view stays valid until the next call.
    bool next(std::string_view& line);

    // Whether every byte has been handed out as lines.
    bool atEnd();

    // Bytes consumed so far, terminators included.
    qint64 consumed() const { return m_consumed; }

private:
    bool refill();
    qsizetype lineEnd();

    FileChunks m_file;
    std::string_view m_piece;
    qsizetype m_pos = 0;
    // Positions of the next CR and LF in the piece, searched once and reused
    // until the scan passes them (most files use only one of the two).
    qsizetype m_nextCr = -1;
    qsizetype m_nextLf = -1;
    bool m_eof = false;
    qint64 m_consumed = 0;
    std::string m_pending;
};
