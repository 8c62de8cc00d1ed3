#include "xmpreader/ToolkitReading.h"

#include <exempi/xmp.h>
#include <exempi/xmpconsts.h>
#include <exempi/xmperrors.h>

#include <unistd.h>

namespace ToolkitReading {

namespace {

Result failure() {
    return xmp_get_error() == XMPErr_NoMemory ? Result::NoMemory : Result::Failed;
}

// One opening of the file by the toolkit. scannedPackets tells whether it
// read the file by packet scanning (it knew no handler for it).
Result readOnce(const char* path, XmpOpenFileOptions options, std::string& tool,
                bool& scannedPackets) {
    struct Handles {
        XmpFilePtr file = xmp_files_new();
        XmpPtr meta = nullptr;
        XmpStringPtr value = xmp_string_new();
        bool open = false;
        ~Handles() {
            if (open)
                xmp_files_close(file, XMP_CLOSE_NOOPTION);
            if (meta)
                xmp_free(meta);
            if (value)
                xmp_string_free(value);
            if (file)
                xmp_files_free(file);
        }
    } h;
    if (!h.file || !h.value)
        return failure();
    h.open = xmp_files_open(h.file, path, options);
    if (!h.open) {
        // The toolkit answers a file it cannot open like one without XMP;
        // only a file that is really there and readable means "none found".
        if (xmp_get_error() != 0)
            return failure();
        return ::access(path, R_OK) == 0 ? Result::None : Result::Failed;
    }
    XmpFileType format = XMP_FT_UNKNOWN;
    if (xmp_files_get_file_info(h.file, nullptr, nullptr, &format, nullptr))
        scannedPackets = format == XMP_FT_UNKNOWN;

    h.meta = xmp_new_empty();
    if (!h.meta)
        return failure();
    if (!xmp_files_get_xmp(h.file, h.meta))
        return xmp_get_error() != 0 ? failure() : Result::None;
    uint32_t propertyOptions = 0;
    if (!xmp_get_property(h.meta, NS_XAP, "CreatorTool", h.value, &propertyOptions))
        return Result::None;
    tool = xmp_string_cstr(h.value);
    return Result::Found;
}

} // namespace

bool start() {
    static const bool ready = xmp_init();
    return ready;
}

Result creatorTool(const char* path, bool rescan, std::string& tool) {
    tool.clear();
    if (!start())
        return Result::Failed;
    bool scannedPackets = false;
    Result result = readOnce(path, XMP_OPEN_READ, tool, scannedPackets);
    if (result == Result::None && !scannedPackets && rescan)
        result = readOnce(
            path, static_cast<XmpOpenFileOptions>(XMP_OPEN_READ | XMP_OPEN_USEPACKETSCANNING), tool,
            scannedPackets);
    return result;
}

} // namespace ToolkitReading
