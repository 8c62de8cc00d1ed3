#pragma once

// A process started from a file as the system starts it: an exec of the
// path as given (perhaps relative to the folder it starts in), so that a
// script runs as its interpreter. Its standard input is a pipe that the
// helper holds open, so a script that reads it ("read -r _") runs until it
// is asked to quit, and then leaves no child behind. The helper's
// destructor kills (SIGKILL) and collects it.
//
//     HeldProcess app(path, folder);
//     ASSERT_TRUE(app.started());

#include <sys/types.h>

#include <string>

class HeldProcess {
public:
    HeldProcess(const std::string& path, const std::string& folder);
    ~HeldProcess();
    HeldProcess(const HeldProcess&) = delete;
    HeldProcess& operator=(const HeldProcess&) = delete;

    // Whether the exec has happened (the process runs the file now).
    bool started() const { return m_started; }
    pid_t pid() const { return m_pid; }

    // Waits until the process has ended and collects it: its wait status,
    // or -1 when it has not ended after failAfterMs (a limit that only ends
    // a test that fails).
    int waitForEnd(int failAfterMs = 120000);
    // Whether the process has ended, without waiting.
    bool ended();

private:
    pid_t m_pid = -1;
    int m_input = -1;
    bool m_started = false;
    bool m_collected = false;
};
