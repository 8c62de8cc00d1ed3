#pragma once

// Whether an allocation of this process has failed since it started: the
// toolkit and its XML parser meet a failed allocation in ways of their own
// (some give up on the packet as if it were not there), so a reading that
// ran out of memory is told by this, not by its result. The program's own
// malloc, calloc and realloc stand in front of the C library's to watch.
namespace AllocationWatch {

bool failed();

} // namespace AllocationWatch
