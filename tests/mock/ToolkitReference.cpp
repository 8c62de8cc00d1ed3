#include "mock/ToolkitReference.h"

#include <QFile>

#include <alloca.h>
#include <cstring>
#include <string>

#include "inspection/ByteScan.h"
#include "platform/Alerts.h"
#include "xmpreader/ToolkitReading.h"

namespace {

// The toolkit's PostScript reader looks a byte or two past the data in its
// stack buffers, so in a process that reads many documents its answer could
// depend on what the previous reading left on the stack. The program reads
// each document in a fresh child of its XMP reader; here the stack the
// toolkit is about to use is cleared instead (it uses about 260 KiB).
[[gnu::noinline]] void clearToolkitStack() {
    constexpr size_t kBytes = 1024 * 1024;
    auto* area = static_cast<char*>(alloca(kBytes));
    explicit_bzero(area, kBytes);
    asm volatile("" : : "r"(area) : "memory");
}

} // namespace

QString CreatorToolAskingAlways(const QFileInfo& file) {
    clearToolkitStack();
    std::string tool;
    switch (
        ToolkitReading::creatorTool(QFile::encodeName(file.filePath()).constData(), true, tool)) {
    case ToolkitReading::Result::Found:
        return ByteScan::ValidUtf8(tool);
    case ToolkitReading::Result::None:
        return {};
    case ToolkitReading::Result::Failed:
    case ToolkitReading::Result::NoMemory:
        break;
    }
    Alerts::instance().messageBox(QStringLiteral("error: CreatorTool_mbs"));
    return {};
}
