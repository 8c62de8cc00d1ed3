#pragma once

#include <functional>
#include <string>

// The user's runtime folder, where the program keeps its private folder:
// XDG_RUNTIME_DIR when that is a folder of the user's own closed to
// others, or else the toolkit's own choice, runtime-<user> in the
// temporary folder, when that can be had as a private folder (one that
// another user made, or a link in its place, cannot). Standard library
// and POSIX only.
namespace RuntimeFolder {

// How a process finds the value of a variable of its environment (null
// when it is not set): this process's own, or another start's.
using Environment = std::function<const char*(const char* name)>;

// The folder's path, made if missing; empty when there is none of the
// user's own.
std::string forThisUser();
// The folder a process with that environment finds: made if missing when
// make is true; otherwise nothing is made, and a folder that is missing
// yet counts as one that process would make.
std::string of(const Environment& environment, bool make);
// The temporary folder, the one rule for every file and folder the program
// keeps there: TMPDIR with its links resolved when it is an absolute path
// to a folder this user may write in, or else /tmp.
std::string temporaryFolder();
std::string temporaryFolder(const Environment& environment);

} // namespace RuntimeFolder
