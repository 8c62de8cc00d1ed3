// Runs a program and ends only once every process it started, and every
// process those started, has ended, however they were orphaned on the way:
// a test waits on this one process for the end of a whole run.
//   reap_all CPU PROGRAM [ARGUMENTS...]
// CPU: the one processor the run is kept to (so that a process it forks
// waits its turn while its parent runs), or -1 for any.
#include <sched.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: reap_all CPU PROGRAM [ARGUMENTS...]\n");
        return 2;
    }
    if (::prctl(PR_SET_CHILD_SUBREAPER, 1) != 0)
        return 2;
    const int cpu = std::atoi(argv[1]);
    const pid_t program = ::fork();
    if (program < 0)
        return 2;
    if (program == 0) {
        if (cpu >= 0) {
            cpu_set_t one;
            CPU_ZERO(&one);
            CPU_SET(cpu, &one);
            if (::sched_setaffinity(0, sizeof one, &one) != 0)
                _exit(127);
        }
        ::execv(argv[2], argv + 2);
        _exit(127);
    }
    for (;;) {
        if (::waitpid(-1, nullptr, 0) < 0 && errno == ECHILD)
            return 0;
    }
}
