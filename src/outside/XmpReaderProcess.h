#pragma once

#include <chrono>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <sys/types.h>

#include "outside/XmpReaderMessages.h"

class XmpNameFolder;

// The program's side of its XMP reader (the helper executable that runs the
// XMP toolkit in a child process per document, under a memory cap, killed at
// the document's deadline). The helper is started when it is first asked
// and kept for the run; one that died or stopped answering is stopped, and
// the next question starts a new one. One that cannot be started, or
// answers what no reader answers, is out of service for the rest of the
// run: every question then gets NotStarted or Nonsense at once. Every wait
// ends at the deadline, or when the program is asked to end (EndRequest):
// an answer that does not come by then is RanOut. The folder of the
// helper's names is this side's (XmpNameFolder): it goes when the run
// ends. Standard library and POSIX only.
class XmpReaderProcess {
public:
    using Deadline = std::chrono::steady_clock::time_point;

    explicit XmpReaderProcess(std::string program);
    ~XmpReaderProcess();
    XmpReaderProcess(const XmpReaderProcess&) = delete;
    XmpReaderProcess& operator=(const XmpReaderProcess&) = delete;

    // The toolkit's reading of the open document.
    XmpReaderMessages::Answer ask(int document, const std::string& suffix, std::int64_t startBytes,
                                  bool rescan, Deadline deadline);

    // The run is ending: the helper ends, and its folder goes. Questions
    // after it run out at once.
    void end();

    // How long past the deadline the program waits for the helper's word
    // that it has stopped the reading.
    static constexpr std::chrono::milliseconds kGrace{500};
    // How long a helper whose socket has closed may take to end by itself
    // (it stops its children and removes their names) before it is killed.
    static constexpr std::chrono::milliseconds kEndWait{300};

private:
    bool start();
    void stop();
    XmpReaderMessages::Answer outOfService(XmpReaderMessages::Outcome why);
    XmpReaderMessages::Answer waitForAnswer(Deadline giveUp);

    std::string m_program;
    std::mutex m_lock;
    std::unique_ptr<XmpNameFolder> m_folder;
    pid_t m_pid = -1;
    int m_socket = -1;
    // Whether the helper now running has answered a question yet.
    bool m_answered = false;
    // NotStarted or Nonsense once the helper is out of service.
    std::optional<XmpReaderMessages::Outcome> m_out;
};
