#pragma once

#include <string>
#include <sys/types.h>

// A child of the XMP reader: forked ahead of its document, it first reads a
// small document of the reader's own (so that what a first reading costs in
// a new process, its page faults above all, is paid before a document is
// waiting), then reads the one document it is handed, under a memory cap
// and a timer of its own, answers, and ends. It never outlives the process
// it was forked from, nor its deadline. Standard library, POSIX and the
// toolkit only.
namespace ReadingChild {

struct Setup {
    pid_t parent = -1;  // the process it was forked from
    int questions = -1; // where its question and document come from
    int answers = -1;   // where it writes its answer
    int folder = -1;    // the folder of the names the toolkit opens documents by
    int warmUp = -1;    // the reader's own document
};

// A descriptor of the reader's own document (in memory), or -1.
int warmUpDocument();

// The reader's own reading of its document, in the calling process.
void warmUp(int folder, int document);

// The name in the folder by which the toolkit opens a reading's document.
std::string linkName(pid_t reading, const std::string& suffix);
// The name of the reader's own document for the same reading.
std::string warmUpName(pid_t reading);

// The child's life, right after the fork; never returns.
[[noreturn]] void run(const Setup& setup);

} // namespace ReadingChild
