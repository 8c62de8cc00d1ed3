#pragma once

#include <cstddef>
#include <string>

#include "outside/RuntimeFolder.h"

// Where the instance lock and socket live: the program's private folder in
// the user's runtime folder, named by the folder it is rather than by its
// spelling (a trailing "/", a link), so that every start of one session
// finds the same socket. The runtime folder is XDG_RUNTIME_DIR, or else
// runtime-<user> in the temporary folder (TMPDIR, or /tmp). Without a
// runtime folder of the user's own (another user made the one that would
// be used), or in one so deep that the socket's name does not fit, a
// folder of the user's own in /tmp where it fits instead, the same for
// every start of this user. Standard library and POSIX only.
namespace InstanceFolder {

// A local socket's name holds fewer bytes than this.
constexpr std::size_t kMaxSocketPath = 108;

// How a start finds the value of a variable of its environment (null when
// it is not set).
using Environment = RuntimeFolder::Environment;

// The folder for this user's starts; empty when none can be made private.
std::string forThisUser();
// The folder for a start with that environment, made if needed (this
// start's own).
std::string forStart(const Environment& environment);
// The folder another start of this user, with that environment, would use,
// as forStart() would find it, but without making anything: whether it is
// on its way to this instance. Empty when it would find none.
std::string wouldUse(const Environment& environment);
// folder itself when the socket's name fits there, the fallback otherwise.
std::string fitting(const std::string& folder);
// The same with the fallback in another parent than /tmp (the fallback of
// a test's own).
std::string fitting(const std::string& folder, const std::string& fallbackParent);
std::string socketPath(const std::string& folder);
std::string lockPath(const std::string& folder);

} // namespace InstanceFolder
