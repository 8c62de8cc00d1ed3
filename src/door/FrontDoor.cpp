#include "door/FrontDoor.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <thread>
#include <unistd.h>

#include "door/HandOffMessage.h"
#include "door/HeldSignals.h"
#include "door/InstanceFolder.h"
#include "door/SocketPeer.h"
#include "outside/PrivateFolder.h"
#include "outside/ProcessTable.h"

namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

// A later start keeps trying this long while the lock is held by a process
// that is not stopped but nobody answers yet: the instance is between
// taking the lock and serving (building its windows, which on a heavily
// loaded machine takes seconds), or is stuck (a display that never
// answers). After that the start runs its documents itself. A holder that
// is ending after its launches is waited for without this bound.
constexpr milliseconds kClaimTimeout{30000};
constexpr milliseconds kRetryPause{5};
// The instance answers from its serving thread within milliseconds while
// it runs; one that is not stopped and still says nothing this long is
// stuck, and the start runs its documents itself.
constexpr milliseconds kAnswerTimeout{30000};
// How often a waiting side looks whether the other was stopped.
constexpr int kLookMs = 50;
// How long a start waits to be let in by an instance whose queue of
// connections is full.
constexpr milliseconds kConnectTimeout{1000};

enum class Answer {
    Joined,    // the request joined the instance's run
    TooLate,   // the instance has begun its final launches
    None,      // nothing was taken: nobody serves, or the connection ended
    Withdrawn, // the instance is stopped or stuck: nothing was taken
    Foreign,   // another user's process serves there: nothing was sent
};

// A connection to the instance socket, closed with the object.
class Connection {
public:
    explicit Connection(const std::string& path) {
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        if (path.size() >= sizeof address.sun_path)
            return;
        std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
        m_fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
        if (m_fd < 0)
            return;
        const Clock::time_point deadline = Clock::now() + kConnectTimeout;
        for (;;) {
            if (::connect(m_fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0)
                return;
            // A full queue of connections: the instance lets us in soon.
            if ((errno == EAGAIN || errno == EINTR) && Clock::now() < deadline) {
                std::this_thread::sleep_for(kRetryPause);
                continue;
            }
            close();
            return;
        }
    }
    ~Connection() { close(); }
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    bool isOpen() const { return m_fd >= 0; }

    // The process that serves.
    SocketPeer peer() const { return SocketPeer(m_fd); }

    // Writes what it can of bytes from offset on; false once the other end
    // is gone.
    bool writeSome(std::string_view bytes, std::size_t& offset) {
        while (offset < bytes.size()) {
            const ssize_t written =
                ::send(m_fd, bytes.data() + offset, bytes.size() - offset, MSG_NOSIGNAL);
            if (written > 0) {
                offset += std::size_t(written);
                continue;
            }
            return errno == EAGAIN || errno == EINTR;
        }
        return true;
    }

    // Reads at most want bytes into into; false once the other end has
    // closed the connection and nothing more is there.
    bool readSome(std::string& into, std::size_t want) {
        if (want == 0)
            return true;
        char buffer[8];
        const ssize_t got = ::recv(m_fd, buffer, std::min(want, sizeof buffer), 0);
        if (got > 0) {
            into.append(buffer, std::size_t(got));
            return true;
        }
        return got < 0 && (errno == EAGAIN || errno == EINTR);
    }

    // Waits until the connection can be read (or written, while bytes are
    // still to go), at most ms. A start holds nothing that needs closing
    // work: a termination signal ends it at once, also while it waits.
    void wait(bool writing, int ms) {
        pollfd watch{m_fd, short(writing ? POLLOUT : POLLIN), 0};
        const timespec timeout{ms / 1000, long(ms % 1000) * 1000000};
        const sigset_t mask = HeldSignals::letIn();
        ::ppoll(&watch, 1, &timeout, &mask);
    }

private:
    void close() {
        if (m_fd >= 0)
            ::close(m_fd);
        m_fd = -1;
    }

    int m_fd = -1;
};

bool startsWith(std::string_view whole, std::string_view part) {
    return whole.substr(0, part.size()) == part;
}

Answer send(const std::string& socketPath, const HandOffMessage::Paths& paths) {
    // The documents go to a process of this user's alone. A socket another
    // user made is not even connected to: it may never answer.
    struct stat named {};
    if (::lstat(socketPath.c_str(), &named) == 0 && !PrivateFolder::isOwnEntry(named, S_IFSOCK))
        return Answer::Foreign;
    Connection connection(socketPath);
    if (!connection.isOpen())
        return Answer::None; // nobody serves (yet, or any more)
    const SocketPeer peer = connection.peer();
    if (!peer.isThisUser())
        return Answer::Foreign;
    const pid_t instance = peer.pid();
    const std::string message = HandOffMessage::encode(paths);
    std::size_t sent = 0;
    // Until it confirms, the start may still give up: closing the
    // connection withdraws the request.
    const Clock::time_point deadline = Clock::now() + kAnswerTimeout;
    std::string answer;
    for (;;) {
        if (!connection.writeSome(message, sent))
            return Answer::None;
        if (!connection.readSome(answer, HandOffMessage::kTooLate.size() - answer.size()))
            return Answer::None; // cut off before an answer: nothing was taken
        if (answer == HandOffMessage::kTaken)
            break;
        if (answer == HandOffMessage::kTooLate)
            return Answer::TooLate;
        if (!startsWith(HandOffMessage::kTaken, answer) &&
            !startsWith(HandOffMessage::kTooLate, answer))
            return Answer::None;
        if (FrontDoor::isStopped(instance) || Clock::now() >= deadline)
            return Answer::Withdrawn;
        HeldSignals::endIfHeldBack();
        connection.wait(sent < message.size(), kLookMs);
    }
    // Confirmed, the request is the instance's to take: it either joins
    // the run (and the instance says so) or, should the instance end first,
    // is launched by nobody but this start. So the start waits for one or
    // the other, however long the instance may be held; only Ctrl-C or
    // SIGTERM ends it sooner, as the user asks (the documents are the
    // instance's by then, so nothing is lost).
    std::size_t confirmed = 0;
    answer.clear();
    for (;;) {
        if (!connection.writeSome(HandOffMessage::kConfirm, confirmed))
            return Answer::None;
        if (!connection.readSome(answer, HandOffMessage::kJoined.size() - answer.size()))
            return Answer::None; // not joined: the instance gave the place up, or ended
        if (answer == HandOffMessage::kJoined)
            return Answer::Joined;
        if (!startsWith(HandOffMessage::kJoined, answer))
            return Answer::None;
        connection.wait(confirmed < HandOffMessage::kConfirm.size(), kLookMs);
    }
}

} // namespace

bool FrontDoor::isStopped(pid_t pid) {
    const std::optional<ProcessTable::Details> details = ProcessTable::details(pid);
    return details && details->stopped();
}

FrontDoor::Result FrontDoor::start(const std::string& folder,
                                   const std::vector<std::string>& documents) {
    Result result;
    const auto runHere = [&](std::size_t from, Outcome outcome, const char* error) {
        result.outcome = outcome;
        result.left.assign(documents.begin() + std::ptrdiff_t(from), documents.end());
        if (error)
            result.error = error;
        return std::move(result);
    };
    if (folder.empty())
        return runHere(0, Outcome::Alone, "no private runtime folder");
    const std::string socketPath = InstanceFolder::socketPath(folder);
    // The lock decides who is the instance, and is held until the process
    // ends.
    result.lock = InstanceLock(InstanceFolder::lockPath(folder));
    const std::vector<HandOffMessage::Paths> messages = HandOffMessage::inMessages(documents);
    std::size_t sent = 0; // messages the instance took
    std::size_t pathsSent = 0;
    // The holder that said it is too late: it is ending, and this start
    // waits for it to give up the lock rather than run apart from the
    // others told the same, so that late starts regroup into one batch.
    pid_t ending = 0;
    pid_t seen = 0;
    Clock::time_point deadline = Clock::now() + kClaimTimeout;
    for (;;) {
        switch (result.lock.tryLock()) {
        case InstanceLock::Attempt::Taken:
            // Nobody else serves: a socket left by a crashed run goes.
            ::unlink(socketPath.c_str());
            return runHere(pathsSent, Outcome::Primary, nullptr);
        case InstanceLock::Attempt::Failed:
            // The folder does not let us lock at all: nobody can serve there.
            result.lock.release();
            return runHere(pathsSent, Outcome::Alone, "the instance lock cannot be taken");
        case InstanceLock::Attempt::Foreign:
            result.lock.release();
            return runHere(pathsSent, Outcome::Alone,
                           "another user's file is in the place of the instance lock");
        case InstanceLock::Attempt::Held:
            break;
        }
        // Should this start become the instance later, the holder it saw is
        // ending, not starting.
        const pid_t holder = result.lock.holder();
        if (holder != 0 && std::find(result.formerHolders.begin(), result.formerHolders.end(),
                                     holder) == result.formerHolders.end())
            result.formerHolders.push_back(holder);
        if (holder != seen) {
            seen = holder;
            deadline = Clock::now() + kClaimTimeout; // a new holder gets its own time
        }
        if (result.lock.holderServesNobody()) {
            result.lock.release();
            return runHere(pathsSent, Outcome::Alone, "the running instance takes no documents");
        }
        const Answer answer =
            holder != 0 && holder == ending ? Answer::None : send(socketPath, messages.at(sent));
        switch (answer) {
        case Answer::Joined:
            pathsSent += messages.at(sent).size();
            if (++sent == messages.size()) {
                result.lock.release();
                result.outcome = Outcome::HandedOff;
                return result;
            }
            continue;
        case Answer::TooLate:
            ending = holder;
            break;
        case Answer::Withdrawn:
            result.lock.release();
            return runHere(pathsSent, Outcome::Alone,
                           "the running instance is stopped or does not answer");
        case Answer::Foreign: {
            // The instance of this user, if one holds the lock, cannot be
            // reached any more; the other user's socket goes, so that the
            // next instance serves in its place.
            const std::size_t slash = socketPath.rfind('/');
            PrivateFolder::clearForeign(socketPath.substr(0, slash), socketPath.substr(slash + 1),
                                        S_IFSOCK);
            result.lock.release();
            return runHere(pathsSent, Outcome::Alone,
                           "another user's process serves the instance socket");
        }
        case Answer::None:
            break;
        }
        // Nobody serves yet, or the holder is ending. A holder that is
        // stopped will not go on until someone lets it; one that neither
        // serves nor ends in this long is stuck. Either way these documents
        // are not handed over, so they run here.
        const bool stuck = holder != ending && Clock::now() >= deadline;
        if ((holder > 0 && isStopped(holder)) || stuck) {
            result.lock.release();
            return runHere(pathsSent, Outcome::Alone,
                           "the running instance is stopped or does not answer");
        }
        HeldSignals::endIfHeldBack();
        std::this_thread::sleep_for(kRetryPause);
    }
}
