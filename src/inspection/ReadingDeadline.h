#pragma once

#include <chrono>

// When the reading of one document has to stop: with the time limit, once
// more than Preferences::pTimeLimit seconds have passed since the reading
// began (on the program's clock, as the comment scan counts them), and with
// or without it once the program has been asked to end (EndRequest). While
// a reading's deadline lives, every FileChunks made on its thread asks it
// before each read of the file, so that no step of the reading (the byte
// scans, the toolkit's survey, the content test, the comment scan) runs past
// it, however large the file or slow its medium.
class ReadingDeadline {
public:
    // What a read refused by the deadline throws. It is no InspectionError:
    // the file is readable, and the reading keeps what its steps found
    // before it.
    struct Reached {};

    // start: the reading's start on the clock's microsecond scale. The
    // deadline is the reading's for its whole life (the innermost one when
    // readings nest).
    ReadingDeadline(double start, bool useTimeLimit);
    ~ReadingDeadline();
    ReadingDeadline(const ReadingDeadline&) = delete;
    ReadingDeadline& operator=(const ReadingDeadline&) = delete;

    // Whether more than Preferences::pTimeLimit seconds have passed since
    // start (never without the time limit).
    static bool timeIsUp(double start, bool useTimeLimit);

    // Called before each read. Throws Reached when the program has been
    // asked to end or a read was refused before; and, between two reads of
    // one reader (between: not its first), when the time limit is over. The
    // clock is read only there, one read per piece of a file.
    void beforeRead(bool between);

    // Whether a read was refused: a step of the reading was cut short.
    bool reached() const { return m_reached; }

    // When the XMP toolkit has to stop: at the time limit, on the steady
    // clock, or without it after FileInfo::kToolkitWithoutTimeLimit from now.
    std::chrono::steady_clock::time_point toolkitDeadline() const;

    // The deadline of the reading under way on this thread, if any.
    static ReadingDeadline* current();

private:
    [[noreturn]] void refuse();

    double m_start;
    bool m_useTimeLimit;
    bool m_reached = false;
    ReadingDeadline* m_outer;
    static thread_local ReadingDeadline* t_innermost;
};
