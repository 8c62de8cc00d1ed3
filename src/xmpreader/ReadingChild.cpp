#include "xmpreader/ReadingChild.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string_view>
#include <vector>

#include "outside/XmpReaderMessages.h"
#include "xmpreader/AllocationWatch.h"
#include "xmpreader/ToolkitReading.h"

namespace ReadingChild {

namespace {

using namespace XmpReaderMessages;

// What a reading may take beyond what its process has mapped when its
// document arrives: ordinary packets take the toolkit a few megabytes.
constexpr rlim_t kReadingMemory = 64ull * 1024 * 1024;

// The reader's own document: an EPS file whose packet the toolkit's
// PostScript reader, the one most documents that reach the toolkit take,
// reads to the end.
constexpr std::string_view kWarmUpDocument =
    "%!PS-Adobe-3.0 EPSF-3.0\n"
    "%%BoundingBox: 0 0 1 1\n"
    "%%Creator: Tavi Ai\n"
    "%ADO_ContainsXMP: MainFirst\n"
    "%%EndComments\n"
    "%%BeginMetadata\n"
    "<?xpacket begin=\"\xef\xbb\xbf\" id=\"W5M0MpCehiHzreSzNTczkc9d\"?>\n"
    "<x:xmpmeta xmlns:x=\"adobe:ns:meta/\"><rdf:RDF "
    "xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\"><rdf:Description rdf:about=\"\" "
    "xmlns:xmp=\"http://ns.adobe.com/xap/1.0/\"><xmp:CreatorTool>Tavi "
    "Ai</xmp:CreatorTool></rdf:Description></rdf:RDF></x:xmpmeta>\n"
    "<?xpacket end=\"r\"?>\n"
    "%%EndMetadata\n"
    "%%EOF\n";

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

bool writeAll(int fd, const char* bytes, size_t size) {
    size_t done = 0;
    while (done < size) {
        const ssize_t w = ::write(fd, bytes + done, size - done);
        if (w < 0 && errno == EINTR)
            continue;
        if (w <= 0)
            return false;
        done += static_cast<size_t>(w);
    }
    return true;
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
        if (!writeAll(copy, buffer, static_cast<size_t>(got))) {
            ::close(copy);
            return -1;
        }
        done += got;
    }
    return copy;
}

// The toolkit's reading of source under the name link in folder.
Answer readLinked(int folder, int source, const std::string& link, bool rescan) {
    Answer answer{Outcome::Failed, {}};
    if (::symlinkat(("/proc/self/fd/" + std::to_string(source)).c_str(), folder, link.c_str()) != 0)
        return answer;
    const std::string path = "/proc/self/fd/" + std::to_string(folder) + "/" + link;
    switch (ToolkitReading::creatorTool(path.c_str(), rescan, answer.tool)) {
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
    ::unlinkat(folder, link.c_str(), 0);
    return answer;
}

// Every descriptor but those kept: above all the other readings' ends
// of their sockets (so that each child sees its own close when the reader
// goes) and the program's socket.
void closeAllBut(std::vector<int> kept) {
    std::sort(kept.begin(), kept.end());
    unsigned from = 0;
    for (const int fd : kept) {
        if (fd < 0)
            continue;
        if (static_cast<unsigned>(fd) > from)
            ::close_range(from, static_cast<unsigned>(fd) - 1, 0);
        from = std::max(from, static_cast<unsigned>(fd) + 1);
    }
    ::close_range(from, ~0U, 0);
}

// Kills this process once milliseconds have passed, whatever becomes of
// the reader that would otherwise stop it.
void armDeadline(std::uint32_t milliseconds) {
    sigevent event{};
    event.sigev_notify = SIGEV_SIGNAL;
    event.sigev_signo = SIGKILL;
    timer_t timer;
    itimerspec when{};
    when.it_value.tv_sec = milliseconds / 1000;
    when.it_value.tv_nsec = static_cast<long>(milliseconds % 1000) * 1'000'000;
    if (when.it_value.tv_sec == 0 && when.it_value.tv_nsec == 0)
        _exit(1);
    if (::timer_create(CLOCK_MONOTONIC, &event, &timer) != 0 ||
        ::timer_settime(timer, 0, &when, nullptr) != 0)
        _exit(1);
}

} // namespace

int warmUpDocument() {
    const int document = ::memfd_create("warm-up", MFD_CLOEXEC);
    if (document < 0)
        return -1;
    if (!writeAll(document, kWarmUpDocument.data(), kWarmUpDocument.size())) {
        ::close(document);
        return -1;
    }
    return document;
}

void warmUp(int folder, int document) {
    if (folder >= 0 && document >= 0)
        readLinked(folder, document, warmUpName(::getpid()), true);
}

std::string linkName(pid_t reading, const std::string& suffix) {
    std::string name = std::to_string(reading);
    if (!suffix.empty())
        name += "." + suffix;
    return name;
}

std::string warmUpName(pid_t reading) {
    return std::to_string(reading) + "-own.eps";
}

void run(const Setup& setup) {
    // A parent that ended before the signal was asked for sends none: this
    // child would then read for no one.
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (::getppid() != setup.parent)
        _exit(1);
    closeAllBut({0, 1, 2, setup.questions, setup.answers, setup.folder, setup.warmUp});
    const rlimit noCore{0, 0};
    ::setrlimit(RLIMIT_CORE, &noCore);

    warmUp(setup.folder, setup.warmUp);
    ::close(setup.warmUp);
    const rlim_t memory = mappedBytes() + kReadingMemory;
    const rlimit cap{memory, memory};
    ::setrlimit(RLIMIT_AS, &cap);

    // Waits until the reader hands it a document, or ends with it.
    int document = -1;
    const std::optional<Question> question = receiveQuestion(setup.questions, document);
    if (!question)
        _exit(1);
    armDeadline(question->milliseconds);

    Answer answer{Outcome::Failed, {}};
    const int source =
        question->startBytes >= 0 ? startCopy(document, question->startBytes) : document;
    if (source >= 0)
        answer = readLinked(setup.folder, source, linkName(::getpid(), question->suffix),
                            question->rescan);
    // Whatever the toolkit made of it, a reading that met the memory cap
    // ran out.
    if (AllocationWatch::failed())
        answer = {Outcome::RanOut, {}};
    const std::string message = encodeAnswer(answer);
    _exit(writeAll(setup.answers, message.data(), message.size()) ? 0 : 1);
}

} // namespace ReadingChild
