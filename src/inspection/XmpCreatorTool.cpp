#include <QFile>

#include <unistd.h>

#include <exempi/xmp.h>
#include <exempi/xmpconsts.h>

#include "inspection/FileInfo.h"
#include "platform/Alerts.h"

namespace FileInfo {

namespace {

// Exempi crashes when used before its one-time set-up.
bool ensureToolkit() {
    static const bool ready = xmp_init();
    return ready;
}

struct ToolkitFailure {};

// One opening of the file by the toolkit; empty when it finds no creator
// tool. A failure the toolkit reports (as opposed to "no XMP here") throws
// ToolkitFailure.
QString readCreatorTool(const QByteArray& path, XmpOpenFileOptions options, bool* scannedPackets) {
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
        throw ToolkitFailure{};

    h.open = xmp_files_open(h.file, path.constData(), options);
    if (!h.open) {
        // The toolkit answers a file it cannot open like one without XMP;
        // only a file that is really there and readable means "none found".
        if (xmp_get_error() != 0 || ::access(path.constData(), R_OK) != 0)
            throw ToolkitFailure{};
        return {};
    }
    XmpFileType format = XMP_FT_UNKNOWN;
    if (xmp_files_get_file_info(h.file, nullptr, nullptr, &format, nullptr))
        *scannedPackets = format == XMP_FT_UNKNOWN;

    h.meta = xmp_new_empty();
    if (!h.meta)
        throw ToolkitFailure{};
    if (!xmp_files_get_xmp(h.file, h.meta)) {
        if (xmp_get_error() != 0)
            throw ToolkitFailure{};
        return {};
    }
    uint32_t propertyOptions = 0;
    if (!xmp_get_property(h.meta, NS_XAP, "CreatorTool", h.value, &propertyOptions))
        return {};
    return QString::fromUtf8(xmp_string_cstr(h.value));
}

} // namespace

QString CreatorTool_mbs(const QFileInfo& file) {
    try {
        if (!ensureToolkit())
            throw ToolkitFailure{};
        const QByteArray path = QFile::encodeName(file.filePath());
        // The toolkit has no handler for PDF (nor for .ai files, which are
        // PDF inside): those it only finds by scanning for XMP packets. A
        // format it does know may keep its XMP where its handler does not
        // look, so such a file is read a second time by packet scanning.
        bool scannedPackets = false;
        QString tool = readCreatorTool(path, XMP_OPEN_READ, &scannedPackets);
        if (tool.isEmpty() && !scannedPackets)
            tool = readCreatorTool(
                path, static_cast<XmpOpenFileOptions>(XMP_OPEN_READ | XMP_OPEN_USEPACKETSCANNING),
                &scannedPackets);
        return tool;
    } catch (const ToolkitFailure&) {
        Alerts::instance().messageBox(QStringLiteral("error: CreatorTool_mbs"));
        return {};
    }
}

} // namespace FileInfo
