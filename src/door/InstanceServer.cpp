#include "door/InstanceServer.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <fcntl.h>
#include <list>
#include <optional>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>
#include <vector>

#include "door/SocketPeer.h"

namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

// How often the server looks whether a client holding a place was stopped.
constexpr milliseconds kLook{50};
// A client that never finishes its message is cut off.
constexpr milliseconds kClientTimeout{5000};
// After running out of descriptors the server lets a moment pass before it
// accepts again, rather than spin on a connection it cannot take.
constexpr milliseconds kAcceptPause{50};
// Connections the kernel queues until the serving thread accepts them.
constexpr int kBacklog = 64;

// The answers are a few bytes into an empty buffer: they go at once or the
// client is gone, which the next poll shows.
void answer(int fd, std::string_view bytes) {
    static_cast<void>(::send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL | MSG_DONTWAIT));
}

// Reads what is there into into until it holds cap bytes; false once the
// client has closed the connection (or it failed) and nothing more is there.
bool readUpTo(int fd, std::string& into, std::size_t cap) {
    char buffer[4096];
    while (into.size() < cap) {
        const ssize_t got = ::recv(fd, buffer, std::min(sizeof buffer, cap - into.size()), 0);
        if (got > 0) {
            into.append(buffer, std::size_t(got));
            continue;
        }
        if (got < 0 && errno == EINTR)
            continue;
        return got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK);
    }
    return true;
}

// The connections of the serving thread, oldest first, each with the part
// of its message read so far and, once taken, the request waiting for the
// client's confirmation.
class Clients {
public:
    explicit Clients(InstanceServer::Receiver& receiver) : m_receiver(receiver) {}
    ~Clients() {
        while (!m_clients.empty())
            forget(m_clients.begin());
    }
    Clients(const Clients&) = delete;
    Clients& operator=(const Clients&) = delete;

    void add(int fd) {
        if (m_clients.size() >= InstanceServer::kMaxClients)
            forget(m_clients.begin());
        m_clients.push_back(
            Client{fd, {}, std::nullopt, SocketPeer(fd).pid(), Clock::now() + kClientTimeout});
    }

    // The connections to watch, in the order they are served.
    void watch(std::vector<pollfd>& into) const {
        for (const Client& client : m_clients)
            into.push_back(pollfd{client.fd, POLLIN, 0});
    }

    // The client on fd has something to read, or has gone.
    void serve(int fd) {
        const auto found = std::find_if(m_clients.begin(), m_clients.end(),
                                        [fd](const Client& client) { return client.fd == fd; });
        if (found != m_clients.end())
            read(found);
    }

    // Cuts off clients that never finished their message, and gives up the
    // places of those stopped before they confirmed.
    void look(Clock::time_point now) {
        for (auto client = m_clients.begin(); client != m_clients.end();) {
            const auto next = std::next(client);
            if (client->due <= now) {
                // A client stopped before it confirms would hold the run's
                // inbox open: its place is given up, and it runs its
                // documents itself when it goes on (it finds the connection
                // closed).
                if (!client->paths || m_receiver.isStopped(client->peer))
                    forget(client);
                else
                    client->due = now + kLook;
            }
            client = next;
        }
    }

    // How long poll may wait before look() has something to do; -1 for
    // as long as it takes.
    int timeout(Clock::time_point now) const {
        std::optional<Clock::time_point> first;
        for (const Client& client : m_clients)
            first = first ? std::min(*first, client.due) : client.due;
        if (!first)
            return -1;
        if (*first <= now)
            return 0;
        // Rounded up, so that look() finds it due.
        return int(std::chrono::ceil<milliseconds>(*first - now).count());
    }

private:
    struct Client {
        int fd;
        std::string buffer;
        // The request taken, while its place in the inbox is held.
        std::optional<HandOffMessage::Paths> paths;
        pid_t peer;
        // When it is cut off (no whole message yet), or looked at again
        // (holding a place).
        Clock::time_point due;
    };
    using Iterator = std::list<Client>::iterator;

    void read(Iterator client) {
        if (!client->paths) {
            // Never hold more than one whole message's worth.
            const bool open = readUpTo(client->fd, client->buffer,
                                       HandOffMessage::kHeader + HandOffMessage::kMaxPayload + 1);
            const long long length = HandOffMessage::frameLength(client->buffer);
            if (length == 0) {
                if (!open)
                    gone(client);
                return;
            }
            std::optional<HandOffMessage::Paths> paths =
                length > 0 && client->buffer.size() == std::size_t(length)
                    ? HandOffMessage::decode(client->buffer)
                    : std::nullopt;
            if (!paths) {
                forget(client);
                return;
            }
            client->buffer.clear();
            if (!m_receiver.hold()) {
                // Told so, the start waits for the next instance.
                m_receiver.reached(client->peer);
                answer(client->fd, HandOffMessage::kTooLate);
                forget(client);
                return;
            }
            client->paths = std::move(paths);
            client->due = Clock::now() + kLook;
            answer(client->fd, HandOffMessage::kTaken);
        }
        const bool open = readUpTo(client->fd, client->buffer, HandOffMessage::kConfirm.size());
        if (HandOffMessage::kConfirm.substr(0, client->buffer.size()) != client->buffer) {
            forget(client);
            return;
        }
        if (client->buffer.size() < HandOffMessage::kConfirm.size()) {
            if (!open)
                gone(client);
            return;
        }
        HandOffMessage::Paths paths = std::move(*client->paths);
        client->paths.reset(); // the place is the request's now
        const std::size_t count = paths.size();
        // Noted before the start hears of it, so that whoever waits for
        // the start's end finds the request noted too.
        if (m_receiver.confirm(std::move(paths))) {
            m_receiver.joined(count);
            answer(client->fd, HandOffMessage::kJoined);
        }
        forget(client);
    }

    // A start that leaves before its request is answered has given up (it
    // found this instance stopped): it runs its documents itself and is no
    // longer on its way.
    void gone(Iterator client) {
        m_receiver.reached(client->peer);
        forget(client);
    }

    // Ends the connection (after what was said to it, if anything); a place
    // it held in the inbox is given up.
    void forget(Iterator client) {
        if (client->paths)
            m_receiver.release();
        ::close(client->fd);
        m_clients.erase(client);
    }

    InstanceServer::Receiver& m_receiver;
    std::list<Client> m_clients;
};

} // namespace

InstanceServer::InstanceServer(std::string path, Receiver& receiver)
    : m_path(std::move(path)), m_receiver(receiver) {}

InstanceServer::~InstanceServer() {
    close();
}

bool InstanceServer::listen(std::string& error) {
    close();
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (m_path.empty() || m_path.size() >= sizeof address.sun_path) {
        error = "the socket's name does not fit";
        return false;
    }
    std::memcpy(address.sun_path, m_path.c_str(), m_path.size() + 1);
    const auto fail = [&](const char* what) {
        error = std::string(what) + ": " + std::strerror(errno);
        close();
        return false;
    };
    m_listener = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (m_listener < 0)
        return fail("socket");
    if (::bind(m_listener, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0)
        return fail("bind");
    m_bound = true;
    // The folder is closed to others already; the socket is the user's alone too.
    if (::chmod(m_path.c_str(), S_IRUSR | S_IWUSR) != 0)
        return fail("chmod");
    if (::listen(m_listener, kBacklog) != 0)
        return fail("listen");
    int wake[2];
    if (::pipe2(wake, O_CLOEXEC | O_NONBLOCK) != 0)
        return fail("pipe");
    m_wakeRead = wake[0];
    m_wakeWrite = wake[1];
    return true;
}

void InstanceServer::serve() {
    if (m_listener < 0)
        return;
    Clients clients(m_receiver);
    Clock::time_point acceptFrom{};
    std::vector<pollfd> watched;
    for (;;) {
        const Clock::time_point now = Clock::now();
        const bool accepting = now >= acceptFrom;
        watched.clear();
        watched.push_back(pollfd{m_wakeRead, POLLIN, 0});
        watched.push_back(pollfd{accepting ? m_listener : -1, POLLIN, 0});
        clients.watch(watched);
        int timeout = clients.timeout(now);
        if (!accepting) {
            const int pause = int(std::chrono::ceil<milliseconds>(acceptFrom - now).count());
            timeout = timeout < 0 ? pause : std::min(timeout, pause);
        }
        if (::poll(watched.data(), watched.size(), timeout) < 0)
            continue; // a signal came in: look again
        if (watched[0].revents != 0)
            return; // interrupted: the clients end with this scope
        for (std::size_t i = 2; i < watched.size(); ++i) {
            if (watched[i].revents != 0)
                clients.serve(watched[i].fd);
        }
        if (watched[1].revents != 0) {
            for (;;) {
                const int fd =
                    ::accept4(m_listener, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
                if (fd >= 0) {
                    // Only a start of this user's own hands documents over:
                    // any other process (the folder was opened to others)
                    // is cut off before a byte of it is read.
                    if (SocketPeer(fd).isThisUser())
                        clients.add(fd);
                    else
                        ::close(fd);
                    continue;
                }
                if (errno == EINTR || errno == ECONNABORTED)
                    continue;
                if (errno != EAGAIN && errno != EWOULDBLOCK)
                    acceptFrom = Clock::now() + kAcceptPause;
                break;
            }
        }
        clients.look(Clock::now());
    }
}

void InstanceServer::interrupt() {
    if (m_wakeWrite >= 0) {
        const char byte = 0;
        static_cast<void>(::write(m_wakeWrite, &byte, 1));
    }
}

void InstanceServer::close() {
    if (m_listener >= 0)
        ::close(m_listener);
    m_listener = -1;
    if (m_bound)
        ::unlink(m_path.c_str());
    m_bound = false;
    for (int* fd : {&m_wakeRead, &m_wakeWrite}) {
        if (*fd >= 0)
            ::close(*fd);
        *fd = -1;
    }
}
