#pragma once

#include <chrono>
#include <mutex>
#include <string>
#include <sys/types.h>

#include "outside/XmpReaderMessages.h"

// The program's side of its XMP reader (the helper executable that runs the
// XMP toolkit in a child process per document, under a memory cap, killed at
// the document's deadline). The helper is started when it is first asked
// and kept for the run; one that died or stopped answering is killed, and
// the next question starts a new one. Every wait ends at the deadline: an
// answer that does not come by then is RanOut. Standard library and POSIX
// only.
class XmpReaderProcess {
public:
    using Deadline = std::chrono::steady_clock::time_point;

    explicit XmpReaderProcess(std::string program);
    ~XmpReaderProcess();
    XmpReaderProcess(const XmpReaderProcess&) = delete;
    XmpReaderProcess& operator=(const XmpReaderProcess&) = delete;

    // The toolkit's reading of the open document. Failed when the helper
    // cannot be started.
    XmpReaderMessages::Answer ask(int document, const std::string& suffix, std::int64_t startBytes,
                                  bool rescan, Deadline deadline);

    // How long past the deadline the program waits for the helper's word
    // that it has stopped the reading.
    static constexpr std::chrono::milliseconds kGrace{500};

private:
    bool start();
    void stop();

    std::string m_program;
    std::mutex m_lock;
    pid_t m_pid = -1;
    int m_socket = -1;
};
