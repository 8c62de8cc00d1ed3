#include "door/CommandLineDocuments.h"

#include <cerrno>
#include <cstdio>
#include <optional>
#include <unistd.h>

#include "door/HandOffMessage.h"

namespace {

// The working folder; empty when it cannot be told (it was deleted, or a
// folder on its path no longer lets us in).
std::string workingFolder() {
    std::string folder(4096, '\0');
    while (::getcwd(folder.data(), folder.size()) == nullptr) {
        if (errno != ERANGE)
            return std::string();
        folder.resize(folder.size() * 2);
    }
    folder.resize(folder.find('\0'));
    return folder;
}

// The name as the terminal can show it: every byte outside printable ASCII,
// and the percent sign itself, as %XX.
std::string shown(const std::string& name) {
    static const char kDigits[] = "0123456789ABCDEF";
    std::string text;
    for (const char c : name) {
        const auto byte = static_cast<unsigned char>(c);
        const bool plain = (byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z') ||
                           (byte >= '0' && byte <= '9') || byte == '-' || byte == '.' ||
                           byte == '_' || byte == '~' || byte == '/' || byte == ' ';
        if (plain) {
            text += c;
        } else {
            text += '%';
            text += kDigits[byte >> 4];
            text += kDigits[byte & 0xF];
        }
    }
    return text;
}

} // namespace

namespace CommandLineDocuments {

std::vector<std::string> of(int argc, char** argv) {
    std::vector<std::string> paths;
    std::optional<std::string> folder;
    for (int i = 1; i < argc; ++i) {
        std::string path(argv[i]);
        if (path.empty() || path.front() != '/') {
            if (!folder)
                folder = workingFolder();
            if (folder->empty()) {
                std::fprintf(stderr, "%s: %s was not opened: the working folder is gone\n",
                             TAVI_APP_NAME, shown(path).c_str());
                paths.push_back(HandOffMessage::kUnfound + path);
                continue;
            }
            path = *folder + '/' + path;
        }
        paths.push_back(std::move(path));
    }
    return paths;
}

} // namespace CommandLineDocuments
