#pragma once

#include <QByteArray>
#include <QString>

#include <memory>
#include <optional>
#include <string_view>

#include "outside/OutsideFile.h"

class ReadingDeadline;

// Reads a file front to back in pieces of bounded size, so that scanning a
// document of any length keeps memory flat. Every failure to open or read
// becomes an InspectionError naming the file. No single read asks for more
// than kPieceSize bytes, and a reader made while a reading's deadline lives
// (ReadingDeadline) asks it before each read: a read it refuses throws
// ReadingDeadline::Reached.
class FileChunks {
public:
    static constexpr qsizetype kPieceSize = 256 * 1024;
    // Pieces of a file that was smaller than a piece when it was opened
    // are as large as the file then was, but at least this.
    static constexpr qsizetype kSmallestPiece = 4 * 1024;

    // Opens the file read-only, the way every outside file is opened
    // (OutsideFile: only a regular file, never waiting), or reads through
    // the descriptor of the reading that has it open (OpenDocument); at most
    // limit bytes are read (negative: to the end).
    explicit FileChunks(const QString& path, qint64 limit = -1);
    FileChunks(const FileChunks&) = delete;
    FileChunks& operator=(const FileChunks&) = delete;

    // The next piece: the last keep bytes of the previous piece (so that a
    // marker split between two pieces is still seen whole), then fresh bytes.
    // Empty once no fresh byte is left. Valid until the next call. A piece
    // holds at most kPieceSize bytes, fewer when the file was small when it
    // was opened; keep is at most half a piece.
    std::string_view next(qsizetype keep = 0);

    // File offset of the first byte of the piece that next() returned last.
    qint64 pieceOffset() const { return m_pieceOffset; }

    // Up to size bytes from offset, without moving the piece position; fewer
    // at the end of the file or the read limit.
    QByteArray readAt(qint64 offset, qsizetype size);

    const QString& path() const { return m_path; }
    // The file's size when it was opened.
    qint64 size() const { return m_size; }
    // The open file (owned by this reader, or by the reading's
    // OpenDocument).
    int descriptor() const { return m_fd; }

private:
    [[noreturn]] void fail(const char* action, const QString& reason) const;
    [[noreturn]] void fail(const char* action, int error) const;
    // Reads size bytes into into from offset at, until the file ends, at
    // most a piece per read; an interrupted read is made again. Each reader
    // keeps its own position, as the readers of one reading may share the
    // descriptor. The number of bytes read: fewer than size only at the end
    // of the file.
    qsizetype fill(char* into, qsizetype size, qint64 at);

    QString m_path;
    std::optional<OutsideFile> m_own;
    int m_fd = -1;
    // The file's size when it was opened.
    qint64 m_size = 0;
    qint64 m_limit;
    ReadingDeadline* m_deadline;
    bool m_hasRead = false;
    qint64 m_read = 0;
    bool m_atEnd = false;
    qint64 m_pieceOffset = 0;
    qsizetype m_pieceSize = 0;
    std::unique_ptr<char[]> m_buffer;
    qsizetype m_capacity = 0;
};
