#pragma once

#include <QString>

#include <string>
#include <string_view>

#include "inspection/FileChunks.h"

// The creator comment lines of a file ("%%Creator:" and
// "%%AI8_CreatorVersion:", letters in either case), read in pieces. All
// other lines are passed over by a vector search for the next line start
// that holds one of the wanted prefixes, so the cost grows with the bytes,
// not with the number of lines, whatever the lines hold: also where a file
// is all comments, or all near misses of a creator comment. A few other
// lines may be handed out as well (where a line start is too near the end of
// a file for its whole prefix). A carriage return, a line feed or both end a
// line. Lines longer than kMaxLineBytes are cut there, so one endless line
// cannot exhaust memory.
class CommentLines {
public:
    static constexpr qsizetype kMaxLineBytes = 1024 * 1024;
    // The search pauses each time this many more bytes have gone by, so
    // that its caller can look at the clock.
    static constexpr qint64 kPauseBytes = 64 * 1024;

    enum class Step {
        Line,  // the next line that begins with "%%", without its terminator
        Pause, // another kPauseBytes have gone by
        End,   // no byte is left
    };

    explicit CommentLines(const QString& path);

    // words: the prefixes looked for (ByteScan::CommentWords). The line's
    // view stays valid until the next call. At the end of the file End comes
    // straight after the last line, without a pause.
    Step next(std::string_view& line, unsigned words);

private:
    bool refill();
    std::string_view takeLine(qsizetype start);

    FileChunks m_file;
    std::string_view m_piece;
    qsizetype m_pos = 0;
    // The byte before the piece: the file's start counts as a line start.
    char m_before = '\n';
    qint64 m_pieceOffset = 0;
    qint64 m_pauseAt = kPauseBytes;
    bool m_eof = false;
    std::string m_pending;
};
