// xattr: writes an extended attribute of a file, in the form the program's
// own commands use:
//     xattr -w NAME VALUE FILE
// The attribute is stored in the user namespace ("user." + NAME), the only
// one an ordinary user may write on Linux.
#include <sys/xattr.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

namespace {

int usage() {
    std::fputs("usage: xattr -w attr_name attr_value file\n", stderr);
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 5 || std::strcmp(argv[1], "-w") != 0)
        return usage();
    const std::string name = std::string("user.") + argv[2];
    const char* value = argv[3];
    const char* file = argv[4];
    if (name.size() == std::strlen("user.")) {
        std::fputs("xattr: the attribute name is empty\n", stderr);
        return 1;
    }
    if (::setxattr(file, name.c_str(), value, std::strlen(value), 0) != 0) {
        std::fprintf(stderr, "xattr: %s: %s\n", file, std::strerror(errno));
        return 1;
    }
    return 0;
}
