#pragma once

#include <string>

// One reading of a file by the XMP toolkit (Exempi), in the calling
// process: its creator tool. The XMP reader runs it in a process of its
// own for each document; nothing else of the program calls the toolkit.
namespace ToolkitReading {

enum class Result {
    Found,    // tool holds the creator tool (its bytes as the toolkit gives them)
    None,     // no XMP, or none with a creator tool
    Failed,   // the toolkit reported a failure
    NoMemory, // the toolkit ran out of memory
};

// The toolkit's one-time set-up; false when it failed.
bool start();

// The creator tool of the file at path. The toolkit has no handler for PDF
// (nor for .ai files, which are PDF inside): those it only finds by
// scanning for XMP packets. A format it does know may keep its XMP where its
// handler does not look, so with rescan a file whose handler found none is
// read a second time by packet scanning.
Result creatorTool(const char* path, bool rescan, std::string& tool);

} // namespace ToolkitReading
