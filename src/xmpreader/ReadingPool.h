#pragma once

#include <cstddef>
#include <deque>
#include <optional>
#include <string>
#include <sys/types.h>
#include <vector>

// The XMP reader's children that wait for a document (ReadingChild), forked
// and warmed ahead, so that a document's path pays only its own reading.
// Each reads one document; the ones handed out are retired (killed) and
// reaped here, out of the program's way.
class ReadingPool {
public:
    struct Reading {
        pid_t pid = -1;
        int questions = -1; // where it is handed its question and document
        int answers = -1;   // where it writes its answer
        std::string suffix; // of its document's name, once it has one
    };

    // folder: the folder of the names for the documents; warmUp: the
    // reader's own document.
    ReadingPool(int folder, int warmUp);
    ~ReadingPool();
    ReadingPool(const ReadingPool&) = delete;
    ReadingPool& operator=(const ReadingPool&) = delete;

    std::size_t waiting() const { return m_waiting.size(); }
    // One more waiting child; false when none could be forked.
    bool forkOne();
    // The longest waiting child (the likeliest to be warm), or a new one;
    // pid -1 when there is none.
    Reading take();
    // The child goes, done or not (a stopped one, too).
    void retire(Reading& reading);
    // Collects the retired children that have ended (all, with wait) and
    // removes their names for their documents.
    void reap(bool wait);

private:
    std::optional<Reading> fork();

    int m_folder;
    int m_warmUp;
    pid_t m_self;
    std::deque<Reading> m_waiting;
    std::vector<Reading> m_ended;
};
