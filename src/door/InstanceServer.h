#pragma once

#include <sys/types.h>

#include <cstddef>
#include <string>

#include "door/HandOffMessage.h"

// The instance's side of the hand-off: a local socket in the private folder,
// served by one thread that waits on its connections with poll. It answers
// each later start at once, however busy the rest of the program is, and
// hands a request on only once the start has confirmed it (see
// HandOffMessage). Connections are bounded: a client that never finishes
// its message is cut off, one stopped before it confirms gives its place up,
// and a further connection beyond kMaxClients ends the oldest unfinished
// one, so that slow, idle or bad clients never keep a start out. A
// connection from a process of another user is closed unread. Standard
// library and POSIX only, so that serving loads no network library.
class InstanceServer {
public:
    // Connections served at once.
    static constexpr std::size_t kMaxClients = 32;

    // Where the requests go. Called from the serving thread.
    class Receiver {
    public:
        virtual ~Receiver() = default;
        // Holds a place for a request still to be confirmed; false once the
        // run takes no more (the start is told it is too late).
        virtual bool hold() = 0;
        // The held place becomes the request; false when it cannot join any
        // more (the program is quitting).
        virtual bool confirm(HandOffMessage::Paths paths) = 0;
        // The held place is given up.
        virtual void release() = 0;
        // The process has reached the instance and will hand nothing more
        // over to it.
        virtual void reached(pid_t pid) = 0;
        // Whether the process is stopped or held by a debugger.
        virtual bool isStopped(pid_t pid) = 0;
        // A request of count documents joined the run (its start is told
        // so next).
        virtual void joined(std::size_t count) = 0;
    };

    // path: the socket's name, in a folder closed to everyone else.
    InstanceServer(std::string path, Receiver& receiver);
    // Closes every connection and removes the socket.
    ~InstanceServer();
    InstanceServer(const InstanceServer&) = delete;
    InstanceServer& operator=(const InstanceServer&) = delete;

    // Makes the socket and listens on it; false with the reason.
    bool listen(std::string& error);
    // Serves until interrupt() is called, then ends every connection (a
    // place still held is given up). Run on the serving thread.
    void serve();
    // Lets serve() return; from any thread.
    void interrupt();

private:
    void close();

    std::string m_path;
    Receiver& m_receiver;
    int m_listener = -1;
    // The interrupting end and the end serve() watches.
    int m_wakeWrite = -1;
    int m_wakeRead = -1;
    bool m_bound = false;
};
