#pragma once

// Whether the program has been asked to end (a termination signal). The
// signal handler notes it here; the long waits and reads of a document
// reading, which run on the main thread outside the event loop, look here
// so that they stop at once rather than at their deadline. Standard library
// and POSIX only.
namespace EndRequest {

// Makes the descriptor that becomes readable once an end is asked for
// (a pipe; false when it could not be made). Called once, before the
// signal handler is in place.
bool prepare();

// Notes the request and makes the descriptor readable. Async-signal-safe.
void note();

// Whether an end has been asked for.
bool asked();

// Readable once an end has been asked for, and until drain(); -1 before
// prepare(). A wait that polls it alongside its own descriptors ends with
// the request.
int descriptor();

// Empties the descriptor (the event loop does, once it has the request in
// hand); asked() stays true.
void drain();

} // namespace EndRequest
