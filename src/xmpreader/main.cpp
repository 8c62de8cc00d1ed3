// The program's XMP reader: a helper process that runs the XMP toolkit
// where the program can stop it. The program starts it when a reading
// first needs the toolkit and keeps it for the run; it reads its questions
// from descriptor 3 (a datagram socket of the local domain), each with the
// document's open descriptor, names the documents in the folder the program
// hands it as descriptor 4, and ends when the program closes that socket.
// Each document is read in a child of its own (ReadingChild), forked from
// this process after the toolkit's set-up, so that every reading starts
// from the same state; a few wait ahead, warmed (ReadingPool). A child runs
// under a memory cap and ends at the document's deadline. The program names
// its process number as the first argument: this reader and its children
// end with it. Single-threaded, standard library, POSIX and the toolkit
// only.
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
#include "xmpreader/ReadingChild.h"
#include "xmpreader/ReadingPool.h"
#include "xmpreader/ToolkitReading.h"

namespace {

using namespace XmpReaderMessages;
using Clock = std::chrono::steady_clock;

constexpr int kProgramSocket = 3;
constexpr int kNameFolder = 4;
// How many children wait, warmed, for their documents: enough for the
// documents of a batch that come one after another while the next ones warm
// (more than this only loads the processors: each warms more slowly).
constexpr std::size_t kWaitingReadings = 5;

// The folder of this process's names for the documents: the toolkit opens a
// document by a name whose ending chooses its reader, a link to the open
// descriptor. The program makes it and hands it over open, as descriptor
// kNameFolder; it is used through that descriptor only.
struct NameFolder {
    int fd = -1;
};

// Only a folder of this user's closed to others is taken.
bool takeNameFolder(NameFolder& folder) {
    struct stat info {};
    if (::fstat(kNameFolder, &info) != 0 || !S_ISDIR(info.st_mode) || info.st_uid != ::geteuid() ||
        (info.st_mode & 07777) != 0700)
        return false;
    ::fcntl(kNameFolder, F_SETFD, FD_CLOEXEC);
    folder.fd = kNameFolder;
    return true;
}

// Hands the question and its document to the waiting child; false when it
// has gone.
bool handOut(ReadingPool::Reading& reading, const Question& question, int document) {
    reading.suffix = question.suffix;
    return sendQuestion(reading.questions, question, document);
}

// The answer of the child handed a question, or RanOut when it does not
// answer whole by the deadline (it ran out, died, or was stopped).
Answer awaitAnswer(const ReadingPool::Reading& reading, Clock::time_point deadline) {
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

// Whether the program has sent a question that waits here.
bool questionWaiting() {
    pollfd wait{kProgramSocket, POLLIN, 0};
    return ::poll(&wait, 1, 0) > 0;
}

// The program's process number as its first argument names it; -1 when
// there is none (a test that runs this reader alone), 0 when it is no
// number.
pid_t programOf(int argc, char** argv) {
    if (argc < 2)
        return -1;
    const std::string_view text = argv[1];
    pid_t pid = 0;
    if (text.empty() || text.size() > 9)
        return 0;
    for (const char c : text) {
        if (c < '0' || c > '9')
            return 0;
        pid = pid * 10 + (c - '0');
    }
    return pid;
}

} // namespace

int main(int argc, char** argv) {
    // The program that started this reader may have ended before the
    // signal was asked for: then it sends none.
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    const pid_t program = programOf(argc, argv);
    if (program == 0 || (program > 0 && ::getppid() != program))
        return 2;
    ::signal(SIGPIPE, SIG_IGN);
    struct stat socketInfo {};
    if (::fstat(kProgramSocket, &socketInfo) != 0 || !S_ISSOCK(socketInfo.st_mode))
        return 2;
    // Nothing else the program had open stays open here (a lock it holds
    // must end with it), nor reaches the readings.
    ::close_range(kNameFolder + 1, ~0U, 0);
    // Nothing here writes for the program's caller: a pipe on its output
    // ends with the program, not with this reader or a reading.
    const int nowhere = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (nowhere >= 0) {
        ::dup2(nowhere, STDOUT_FILENO);
        ::dup2(nowhere, STDERR_FILENO);
        if (nowhere > STDERR_FILENO)
            ::close(nowhere);
    }
    NameFolder folder;
    const bool named = takeNameFolder(folder);
    // The set-up once, here, so that no reading pays it again; and a
    // reading of the reader's own document, whose first-use costs (the
    // toolkit's and the loader's) the children then share.
    ToolkitReading::start();
    const int warmUp = ReadingChild::warmUpDocument();
    if (named)
        ReadingChild::warmUp(folder.fd, warmUp);

    std::optional<ReadingPool> pool;
    if (named)
        pool.emplace(folder.fd, warmUp);
    for (;;) {
        if (pool) {
            pool->reap(false);
            // Children forked while the program does its own work; while a
            // question waits, it goes first to one already waiting.
            while (pool->waiting() < kWaitingReadings &&
                   !(pool->waiting() > 0 && questionWaiting()))
                if (!pool->forkOne())
                    break;
        }
        int document = -1;
        const std::optional<Question> question = receiveQuestion(kProgramSocket, document);
        if (!question)
            break;
        const Clock::time_point deadline =
            Clock::now() + std::chrono::milliseconds(question->milliseconds);
        std::optional<Answer> answer;
        ReadingPool::Reading current;
        // A child that has gone meanwhile is replaced by the next, or by a
        // new one when none waits.
        for (std::size_t tries = pool ? pool->waiting() + 1 : 0; tries > 0; --tries) {
            current = pool->take();
            if (current.pid <= 0 || handOut(current, *question, document))
                break;
            pool->retire(current);
        }
        // Closed before the next fork, which would hand it on.
        ::close(document);
        if (current.pid > 0) {
            // The successor is forked while the child reads: a fork costs
            // this process more than a reading takes the child, and after
            // the answer it would hold up the next question.
            if (pool->waiting() < kWaitingReadings)
                pool->forkOne();
            answer = awaitAnswer(current, deadline);
        }
        const std::string message = encodeAnswer(answer.value_or(Answer{Outcome::Failed, {}}));
        ssize_t sent;
        do {
            sent = ::send(kProgramSocket, message.data(), message.size(), MSG_NOSIGNAL);
        } while (sent < 0 && errno == EINTR);
        if (pool)
            pool->retire(current);
        if (sent != static_cast<ssize_t>(message.size()))
            break;
    }
    pool.reset();
    return 0;
}
