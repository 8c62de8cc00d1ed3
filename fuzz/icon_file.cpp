// Fuzz target of the icon reading: an application bundle's icon file (an
// .icns or a PNG image), read as the chooser reads a bundle's icon and as
// the icon import draws the document icons. Whatever the bytes, the table
// check never reads past them, a PNG image is only ever reduced, and the
// decoders give at most one image per side asked for, none larger than an
// icon, within the memory budget.
#include <QByteArray>
#include <QCoreApplication>
#include <QList>

#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

#include "outside/IconFile.h"
#include "platform/qt/IconReader.h"

namespace {

void check(bool condition) {
    if (!condition)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    // The image plugins (the .icns decoder among them) are found through
    // the application object.
    static QCoreApplication application(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes =
        QByteArray::fromRawData(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const std::string_view view(bytes.constData(), size);

    // A PNG image handed to a decoder is never larger than the image, keeps
    // its signature and header, and is kept whole when reduced again.
    const auto checkPng = [](std::string_view png) {
        const std::optional<std::string> kept = IconFile::pngEssentials(png);
        if (!kept)
            return;
        check(kept->size() <= png.size() && kept->compare(0, 33, png.substr(0, 33)) == 0);
        check(IconFile::pngEssentials(*kept) == kept);
    };
    checkPng(view);
    if (const auto blocks = IconFile::icnsBlocks(view)) {
        check(blocks->size() <= IconFile::kMaxBlocks);
        for (const IconFile::Block& block : *blocks) {
            check(block.offset >= 16 && block.offset + block.length <= size);
            checkPng(view.substr(block.offset, block.length));
        }
    }

    // The chooser's rows (18 points at both resolutions), then the sizes of
    // the icon themes' folders.
    for (const QList<int>& sides : {QList<int>{18, 36}, QList<int>{16, 24, 32, 48, 64, 128, 256}}) {
        const QList<QImage> images = IconReader::images(bytes, sides);
        check(images.size() <= sides.size());
        for (const QImage& image : images) {
            check(!image.isNull());
            check(image.width() <= static_cast<int>(IconFile::kMaxSide) &&
                  image.height() <= static_cast<int>(IconFile::kMaxSide));
        }
    }
    return 0;
}
