#pragma once

// A forked process starts without page table entries for the mappings of
// files it has not written (code, read-only data): it faults each page in
// again, and a reading child of the XMP reader takes most of its faults
// there. The kernel copies the entries of a mapping at fork when the
// mapping holds a page of its own; this gives every such mapping of the
// calling process one, a copy of its first page with the same bytes.
// POSIX and Linux's /proc only.
namespace ForkedMappings {

void shareAtFork();

} // namespace ForkedMappings
