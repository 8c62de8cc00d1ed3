// Starts a program whose start is held inside its exec: the system has
// opened the program's file (and reported that opening) but /proc still
// shows this process as what it was, until the file named by the second
// argument exists. The first argument names the file it creates once the
// exec is held. The last argument is read by the exec from a page that
// only fills when the hold ends (userfaultfd): the exec waits there, as a
// slow disk would hold it. TAVI_TEST_EXEC_PRELOAD, when set, is preloaded
// into the program (and into nothing else).
//   exec_held HELD RELEASE PROGRAM [ARGUMENTS...]
#include <fcntl.h>
#include <linux/userfaultfd.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

int main(int argc, char** argv) {
    if (argc < 5) {
        std::fprintf(stderr, "usage: exec_held HELD RELEASE PROGRAM ARGUMENT...\n");
        return 2;
    }
    const std::string held = argv[1];
    const std::string release = argv[2];
    const std::string last = argv[argc - 1];
    const long page = ::sysconf(_SC_PAGESIZE);
    if (last.size() + 1 > size_t(page))
        return 2;

    const int uffd = int(::syscall(SYS_userfaultfd, O_CLOEXEC));
    if (uffd < 0) {
        std::perror("userfaultfd");
        return 3;
    }
    uffdio_api api{};
    api.api = UFFD_API;
    if (::ioctl(uffd, UFFDIO_API, &api) != 0) {
        std::perror("UFFDIO_API");
        return 3;
    }
    void* area =
        ::mmap(nullptr, size_t(page), PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (area == MAP_FAILED)
        return 3;
    uffdio_register registration{};
    registration.range.start = reinterpret_cast<unsigned long>(area);
    registration.range.len = static_cast<unsigned long>(page);
    registration.mode = UFFDIO_REGISTER_MODE_MISSING;
    if (::ioctl(uffd, UFFDIO_REGISTER, &registration) != 0) {
        std::perror("UFFDIO_REGISTER");
        return 3;
    }

    if (const char* preload = std::getenv("TAVI_TEST_EXEC_PRELOAD")) {
        ::setenv("LD_PRELOAD", preload, 1);
        ::unsetenv("TAVI_TEST_EXEC_PRELOAD");
    }

    // Serves the one fault the exec makes, once released.
    std::thread([&] {
        pollfd wait{uffd, POLLIN, 0};
        while (::poll(&wait, 1, -1) < 0 && errno == EINTR) {
        }
        uffd_msg message{};
        if (::read(uffd, &message, sizeof message) != sizeof message)
            std::_Exit(4);
        const int marker = ::open(held.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
        if (marker >= 0)
            ::close(marker);
        struct stat info {};
        while (::stat(release.c_str(), &info) != 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        std::vector<char> content(size_t(page), '\0');
        std::memcpy(content.data(), last.c_str(), last.size() + 1);
        uffdio_copy copy{};
        copy.dst = reinterpret_cast<unsigned long>(area);
        copy.src = reinterpret_cast<unsigned long>(content.data());
        copy.len = static_cast<unsigned long>(page);
        if (::ioctl(uffd, UFFDIO_COPY, &copy) != 0)
            std::_Exit(4);
    }).detach();

    std::vector<char*> arguments(argv + 3, argv + argc);
    arguments.back() = static_cast<char*>(area);
    arguments.push_back(nullptr);
    ::execve(argv[3], arguments.data(), environ);
    std::perror("execve");
    return 5;
}
