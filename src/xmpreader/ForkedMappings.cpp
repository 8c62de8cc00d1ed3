#include "xmpreader/ForkedMappings.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <string>

namespace ForkedMappings {

void shareAtFork() {
    FILE* maps = std::fopen("/proc/self/maps", "re");
    if (!maps)
        return;
    const int memory = ::open("/proc/self/mem", O_RDWR | O_CLOEXEC);
    char line[4096];
    while (memory >= 0 && std::fgets(line, sizeof line, maps)) {
        unsigned long start = 0;
        unsigned long end = 0;
        char permissions[5] = {};
        unsigned long long offset = 0;
        char device[32] = {};
        unsigned long inode = 0;
        if (std::sscanf(line, "%lx-%lx %4s %llx %31s %lu", &start, &end, permissions, &offset,
                        device, &inode) != 6)
            continue;
        // Private, readable, not writable, and a file's: the writable ones
        // hold pages of their own already.
        if (inode == 0 || permissions[0] != 'r' || permissions[1] == 'w' || permissions[3] != 'p')
            continue;
        // The write goes through the process's memory file, which copies the
        // page instead of making the mapping writable.
        unsigned char byte = 0;
        const auto at = static_cast<off_t>(start);
        if (::pread(memory, &byte, 1, at) == 1)
            (void)!::pwrite(memory, &byte, 1, at);
    }
    if (memory >= 0)
        ::close(memory);
    std::fclose(maps);
}

} // namespace ForkedMappings
