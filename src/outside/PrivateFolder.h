#pragma once

#include <string>

// The program's own folder "tavi-ai" inside a parent folder, for files
// that nobody else may read, replace or plant: made if missing, and used
// only when it is a real folder (not a link) of this user, closed to
// everyone else. Standard library and POSIX only.
class PrivateFolder {
public:
    // The folder's path; empty when the parent is empty or the folder
    // cannot be made private.
    static std::string in(const std::string& parent);
    // The folder itself, made if missing, when it is a real folder (not a
    // link) of this user, closed to everyone else; empty otherwise.
    static std::string own(const std::string& folder);
};
