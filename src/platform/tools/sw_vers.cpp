// Our stand-in for macOS's sw_vers: reports the macOS version that the
// platform layer stands in for. Tests choose another version through
// TAVI_AI_SW_VERS.
#include <cstdio>
#include <cstdlib>
#include <cstring>

int main(int argc, char** argv) {
    const char* version = std::getenv("TAVI_AI_SW_VERS");
    if (!version)
        version = "10.15";
    if (argc > 1 && std::strcmp(argv[1], "-productVersion") == 0) {
        std::printf("%s\n", version);
        return 0;
    }
    if (argc > 1 && std::strcmp(argv[1], "-productName") == 0) {
        std::printf("macOS\n");
        return 0;
    }
    if (argc > 1) {
        std::fprintf(stderr, "usage: sw_vers [-productName|-productVersion]\n");
        return 1;
    }
    std::printf("ProductName:\tmacOS\nProductVersion:\t%s\n", version);
    return 0;
}
