// The program's XMP reader: a helper process that runs the XMP toolkit
// where the program can stop it. The program starts it when a reading
// first needs the toolkit and keeps it for the run; it reads its questions
// from descriptor 3 (a datagram socket of the local domain), each with the
// document's open descriptor, names the documents in the folder the program
// hands it as descriptor 4, and ends when the program closes that socket.
// Each document is read in a child of its own, forked from this process
// after the toolkit's set-up, so that every reading starts from the same
// state; the child runs under a memory cap and is killed at the document's
// deadline. Single-threaded, standard library, POSIX and the toolkit only.
// The first check of every reading is its memory cap; so that it holds,
// this program is built without the sanitizers of a test build.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "outside/XmpReaderMessages.h"
#include "xmpreader/AllocationWatch.h"
#include "xmpreader/ToolkitReading.h"

namespace {

using namespace XmpReaderMessages;
using Clock = std::chrono::steady_clock;

constexpr int kProgramSocket = 3;
constexpr int kNameFolder = 4;
// What a reading may take beyond what this process has mapped when it
// forks: ordinary packets take the toolkit a few megabytes.
constexpr rlim_t kReadingMemory = 64ull * 1024 * 1024;

// The folder of this process's names for the documents: the toolkit opens a
// document by a name whose ending chooses its reader, a link to the open
// descriptor. The program makes it and hands it over open, as descriptor
// kNameFolder; it is used through that descriptor only.
struct NameFolder {
    int fd = -1;
    std::string proc; // the folder as reached through fd
};

// Only a folder of this user's closed to others is taken.
bool takeNameFolder(NameFolder& folder) {
    struct stat info {};
    if (::fstat(kNameFolder, &info) != 0 || !S_ISDIR(info.st_mode) || info.st_uid != ::geteuid() ||
        (info.st_mode & 07777) != 0700)
        return false;
    ::fcntl(kNameFolder, F_SETFD, FD_CLOEXEC);
    folder.fd = kNameFolder;
    folder.proc = "/proc/self/fd/" + std::to_string(kNameFolder);
    return true;
}

std::string nameOf(pid_t reading, const std::string& suffix) {
    std::string name = std::to_string(reading);
    if (!suffix.empty())
        name += "." + suffix;
    return name;
}

// What this process has mapped now, in bytes.
rlim_t mappedBytes() {
    FILE* statm = std::fopen("/proc/self/statm", "re");
    unsigned long pages = 0;
    if (statm) {
        if (std::fscanf(statm, "%lu", &pages) != 1)
            pages = 0;
        std::fclose(statm);
    }
    return static_cast<rlim_t>(pages) * static_cast<rlim_t>(::sysconf(_SC_PAGESIZE));
}

// A copy of the document's first bytes, in memory.
int startCopy(int document, std::int64_t bytes) {
    const int copy = ::memfd_create("document", MFD_CLOEXEC);
    if (copy < 0)
        return -1;
    char buffer[64 * 1024];
    std::int64_t done = 0;
    while (done < bytes) {
        const auto want = static_cast<size_t>(std::min<std::int64_t>(sizeof buffer, bytes - done));
        const ssize_t got = ::pread(document, buffer, want, done);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            break;
        for (ssize_t written = 0; written < got;) {
            const ssize_t w = ::write(copy, buffer + written, static_cast<size_t>(got - written));
            if (w < 0 && errno == EINTR)
                continue;
            if (w <= 0) {
                ::close(copy);
                return -1;
            }
            written += w;
        }
        done += got;
    }
    return copy;
}

bool writeAll(int fd, const std::string& bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t w = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (w < 0 && errno == EINTR)
            continue;
        if (w <= 0)
            return false;
        done += static_cast<size_t>(w);
    }
    return true;
}

// A child forked ahead of its document, waiting for it: the fork is paid
// while the program goes on, not while it waits for an answer.
struct Reading {
    pid_t pid = -1;
    int questions = -1; // where this process hands it its question and document
    int answers = -1;   // where it writes its answer
    std::string suffix; // of its document's name
};

// The child's reading: one question, then its answer; never returns.
[[noreturn]] void readInChild(int questions, const NameFolder& folder, rlim_t memory, int answers) {
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    const rlimit cap{memory, memory};
    ::setrlimit(RLIMIT_AS, &cap);
    const rlimit noCore{0, 0};
    ::setrlimit(RLIMIT_CORE, &noCore);

    int document = -1;
    const std::optional<Question> question = receiveQuestion(questions, document);
    if (!question)
        _exit(1);
    Answer answer{Outcome::Failed, {}};
    const int source =
        question->startBytes >= 0 ? startCopy(document, question->startBytes) : document;
    const std::string name = nameOf(::getpid(), question->suffix);
    if (source >= 0 && ::symlinkat(("/proc/self/fd/" + std::to_string(source)).c_str(), folder.fd,
                                   name.c_str()) == 0) {
        const std::string path = folder.proc + "/" + name;
        switch (ToolkitReading::creatorTool(path.c_str(), question->rescan, answer.tool)) {
        case ToolkitReading::Result::Found:
            answer.outcome = Outcome::Found;
            break;
        case ToolkitReading::Result::None:
            answer.outcome = Outcome::None;
            break;
        case ToolkitReading::Result::Failed:
            answer.outcome = Outcome::Failed;
            break;
        case ToolkitReading::Result::NoMemory:
            answer.outcome = Outcome::RanOut;
            break;
        }
        ::unlinkat(folder.fd, name.c_str(), 0);
    }
    // Whatever the toolkit made of it, a reading that met the memory cap
    // ran out.
    if (AllocationWatch::failed())
        answer = {Outcome::RanOut, {}};
    _exit(writeAll(answers, encodeAnswer(answer)) ? 0 : 1);
}

// busy: a reading under way, whose descriptors (and document) the new
// child does not keep.
bool forkReading(Reading& reading, const NameFolder& folder, rlim_t memory,
                 const Reading* busy = nullptr, int busyDocument = -1) {
    int questions[2];
    int answers[2];
    if (::socketpair(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0, questions) != 0)
        return false;
    if (::pipe2(answers, O_CLOEXEC) != 0) {
        ::close(questions[0]);
        ::close(questions[1]);
        return false;
    }
    const pid_t child = ::fork();
    if (child == 0) {
        // The program's socket is this process's alone: the program sees
        // it close when this process ends.
        ::close(kProgramSocket);
        if (busy) {
            ::close(busy->questions);
            ::close(busy->answers);
        }
        if (busyDocument >= 0)
            ::close(busyDocument);
        ::close(questions[0]);
        ::close(answers[0]);
        readInChild(questions[1], folder, memory, answers[1]);
    }
    ::close(questions[1]);
    ::close(answers[1]);
    if (child < 0) {
        ::close(questions[0]);
        ::close(answers[0]);
        return false;
    }
    reading = {child, questions[0], answers[0], {}};
    return true;
}

// The child goes, done or not (a stopped one, too); it is reaped, and its
// name for the document removed, by reapEnded, out of the program's way.
void retire(Reading& reading, std::vector<Reading>& ended) {
    if (reading.pid <= 0)
        return;
    ::close(reading.questions);
    ::close(reading.answers);
    ::kill(reading.pid, SIGKILL);
    ended.push_back(reading);
    reading = {};
}

void reapEnded(std::vector<Reading>& ended, const NameFolder& folder, bool wait) {
    for (auto it = ended.begin(); it != ended.end();) {
        pid_t got;
        do {
            got = ::waitpid(it->pid, nullptr, wait ? 0 : WNOHANG);
        } while (got < 0 && errno == EINTR);
        if (got == 0) {
            ++it;
            continue;
        }
        ::unlinkat(folder.fd, nameOf(it->pid, it->suffix).c_str(), 0);
        it = ended.erase(it);
    }
}

// The answer of the waiting child, or RanOut when it does not answer whole
// by the deadline (it ran out, died, or was stopped); nothing when it could
// not be handed the question (it had gone).
// handedOver runs once the child has its question, while it reads.
template <class Then>
std::optional<Answer> readDocument(Reading& reading, const Question& question, int document,
                                   Clock::time_point deadline, Then handedOver) {
    reading.suffix = question.suffix;
    if (!sendQuestion(reading.questions, question, document))
        return std::nullopt;
    handedOver();
    std::string message;
    bool whole = false;
    for (;;) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        if (left <= 0)
            break;
        pollfd wait{reading.answers, POLLIN, 0};
        const int ready = ::poll(&wait, 1, static_cast<int>(std::min<long long>(left, 60'000)));
        if (ready < 0 && errno != EINTR)
            break;
        if (ready <= 0)
            continue;
        char buffer[16 * 1024];
        const ssize_t got = ::read(reading.answers, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0) {
            whole = got == 0;
            break;
        }
        message.append(buffer, static_cast<size_t>(got));
        if (message.size() > kMostAnswerBytes)
            break;
        // The answer is whole once it decodes: no need to wait for the
        // child's end.
        if (decodeAnswer(message)) {
            whole = true;
            break;
        }
    }
    if (!whole)
        return Answer{Outcome::RanOut, {}};
    const std::optional<Answer> answer = decodeAnswer(message);
    return answer ? *answer : Answer{Outcome::RanOut, {}};
}

} // namespace

int main() {
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    ::signal(SIGPIPE, SIG_IGN);
    struct stat socketInfo {};
    if (::fstat(kProgramSocket, &socketInfo) != 0 || !S_ISSOCK(socketInfo.st_mode))
        return 2;
    // Nothing else the program had open stays open here (a lock it holds
    // must end with it), nor reaches the readings.
    ::close_range(kNameFolder + 1, ~0U, 0);
    NameFolder folder;
    const bool named = takeNameFolder(folder);
    // The set-up once, here, so that no reading pays it again.
    ToolkitReading::start();
    const rlim_t memory = mappedBytes() + kReadingMemory;

    Reading next;
    std::vector<Reading> ended;
    if (named)
        forkReading(next, folder, memory);
    for (;;) {
        reapEnded(ended, folder, false);
        int document = -1;
        const std::optional<Question> question = receiveQuestion(kProgramSocket, document);
        if (!question)
            break;
        const Clock::time_point deadline =
            Clock::now() + std::chrono::milliseconds(question->milliseconds);
        std::optional<Answer> answer;
        Reading current;
        // A child that has gone meanwhile is replaced, once. The next child
        // is forked while this one reads.
        for (int attempt = 0; named && attempt < 2 && !answer; ++attempt) {
            if (next.pid <= 0 && !forkReading(next, folder, memory))
                break;
            current = std::exchange(next, Reading{});
            answer = readDocument(current, *question, document, deadline,
                                  [&] { forkReading(next, folder, memory, &current, document); });
            if (!answer)
                retire(current, ended);
        }
        ::close(document);
        const std::string message = encodeAnswer(answer.value_or(Answer{Outcome::Failed, {}}));
        ssize_t sent;
        do {
            sent = ::send(kProgramSocket, message.data(), message.size(), MSG_NOSIGNAL);
        } while (sent < 0 && errno == EINTR);
        retire(current, ended);
        if (sent != static_cast<ssize_t>(message.size()))
            break;
    }
    retire(next, ended);
    reapEnded(ended, folder, true);
    return 0;
}
