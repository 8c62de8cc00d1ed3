#pragma once

#include <string>

// The user's runtime folder, where the program keeps its private folder:
// XDG_RUNTIME_DIR when that is a folder of the user's own closed to
// others, or else the toolkit's own choice, runtime-<user> in the
// temporary folder, when that can be had as a private folder (one that
// another user made, or a link in its place, cannot). Standard library
// and POSIX only.
namespace RuntimeFolder {

// The folder's path; empty when there is none of the user's own.
std::string forThisUser();
// The temporary folder: TMPDIR with its links resolved, or /tmp.
std::string temporaryFolder();

} // namespace RuntimeFolder
