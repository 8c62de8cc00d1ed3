#pragma once

#include <sys/stat.h>

#include <string>
#include <vector>

// A folder of the program's own, for files that nobody else may read,
// replace or plant: a real folder (not a link) owned by the user the
// program runs as, closed to everyone else. Every check is made on the
// open descriptor, so that nothing swapped in between the check and the
// use is taken for it; and only in a parent where nobody else can rename
// or replace entries (one of the user's own or the superuser's that others
// cannot write, or one with the sticky bit, such as /tmp). Standard library
// and POSIX only.
class PrivateFolder {
public:
    // The folder "tavi-ai" inside parent; empty when the parent is empty or
    // the folder cannot be made private.
    static std::string in(const std::string& parent);
    // The folder itself, made if missing; empty when it cannot be had as
    // a private folder.
    static std::string own(const std::string& folder);
    // The folder opened, made if missing: its descriptor (to close), or -1.
    static int open(const std::string& folder);
    // The folder name inside the folder open as parent, made if missing:
    // its descriptor (to close), or -1. A folder of the user's own that
    // someone opened to others is closed again.
    static int openIn(int parent, const std::string& name);
    // Removes name from the folder open as parent when the program made
    // it: a link, or a folder of the user's own holding only such things
    // (anything else inside stays, and so does the folder then). No link
    // is followed.
    static void removeMade(int parent, const std::string& name);
    // The names of the entries of the folder open as fd ("." and ".." left
    // out); the descriptor stays open and its own.
    static std::vector<std::string> entries(int fd);
    // Whether the entry lstat described is one the program would have made
    // there: of that type (S_IFREG, S_IFSOCK), the user's own, and under
    // this one name alone (a second name of one of the user's files, made
    // by someone else, is not).
    static bool isOwnEntry(const struct stat& info, mode_t type);
    // Removes name from folder unless it is such an entry: what another
    // user planted while the folder was open to others is never used. The
    // folder is closed to others first, so that nothing can be planted or
    // swapped anew, and the starts of the user remove one at a time (a lock
    // on the folder), so that none removes what another made in its place.
    // True when what the name holds now, if anything, is the user's own
    // entry; false when it cannot be cleared (the folder is not private, its
    // lock is held, the entry cannot be removed).
    static bool clearForeign(const std::string& folder, const std::string& name, mode_t type);
    // Whether the folder open as fd is one where nobody but its owner can
    // rename or replace entries, and its owner is the user or the superuser.
    static bool isSafeParent(int fd);
};
