#include "platform/qt/IconReader.h"

#include <QBuffer>
#include <QFile>
#include <QImageReader>
#include <QPixmap>
#include <QtEndian>

#include <algorithm>
#include <optional>
#include <string>
#include <string_view>

#include "outside/IconFile.h"

namespace {

// The image reader's limit holds for the whole program; it is narrowed
// while an outside icon is decoded and given back afterwards.
class AllocationLimit {
public:
    explicit AllocationLimit(int megabytes) : m_previous(QImageReader::allocationLimit()) {
        QImageReader::setAllocationLimit(m_previous > 0 ? std::min(megabytes, m_previous)
                                                        : megabytes);
    }
    ~AllocationLimit() { QImageReader::setAllocationLimit(m_previous); }
    AllocationLimit(const AllocationLimit&) = delete;
    AllocationLimit& operator=(const AllocationLimit&) = delete;

private:
    int m_previous;
};

bool fits(const QSize& size) {
    return size.width() > 0 && size.height() > 0 &&
           size.width() <= static_cast<int>(IconFile::kMaxSide) &&
           size.height() <= static_cast<int>(IconFile::kMaxSide);
}

// Decodes with the named decoder only: bytes it cannot read are never
// handed to another one.
QImage decode(const QByteArray& data, const char* format) {
    QBuffer buffer;
    buffer.setData(data);
    if (!buffer.open(QIODevice::ReadOnly))
        return {};
    QImageReader reader(&buffer, format);
    reader.setAutoDetectImageFormat(false);
    reader.setDecideFormatFromContent(false);
    const AllocationLimit limit(IconReader::kAllocationLimitMb);
    const QSize declared = reader.size();
    if (declared.isValid() && !fits(declared))
        return {};
    QImage image;
    if (!reader.read(&image) || !fits(image.size()))
        return {};
    return image;
}

// One image of an icon file that may be decoded: where its bytes lie in
// the file, and for an older image where its mask's do. Nothing is copied
// until it is chosen: a mask shared by many images is read once.
struct Candidate {
    int side = 0;
    const char* format = nullptr;
    std::string type;      // the block's type; empty for a PNG
    std::string_view data; // the image's bytes, within the file
    std::string_view mask; // an older image's mask, or empty
    const char* maskType = nullptr;
};

std::optional<Candidate> pngCandidate(std::string_view data) {
    const auto size = IconFile::pngSize(data);
    if (!size || size->first == 0 || size->second == 0 || size->first > IconFile::kMaxSide ||
        size->second > IconFile::kMaxSide)
        return std::nullopt;
    return Candidate{
        static_cast<int>(std::max(size->first, size->second)), "png", {}, data, {}, nullptr};
}

QByteArray icnsBlock(const std::string& type, std::string_view data) {
    QByteArray block = QByteArray::fromStdString(type);
    block.resize(8);
    qToBigEndian(static_cast<quint32>(data.size() + 8), block.data() + 4);
    return block + QByteArray(data.data(), static_cast<qsizetype>(data.size()));
}

// The run-length images of older icons, each with the mask that gives it
// its transparency.
struct Legacy {
    const char* type;
    const char* mask;
    int side;
};
constexpr Legacy kLegacy[] = {
    {"is32", "s8mk", 16}, {"il32", "l8mk", 32}, {"ih32", "h8mk", 48}, {"it32", "t8mk", 128}};

// The images of an .icns whose table holds. An older image and its mask
// are no longer than an image of their side takes: a decoder stops at the
// image's end, so what lies beyond it is never handed over.
QList<Candidate> icnsCandidates(std::string_view bytes) {
    const auto blocks = IconFile::icnsBlocks(bytes);
    if (!blocks)
        return {};
    const auto dataOf = [&](const IconFile::Block& block) {
        return bytes.substr(block.offset, block.length);
    };
    QList<Candidate> found;
    for (const IconFile::Block& block : *blocks) {
        const std::string_view data = dataOf(block);
        if (IconFile::isPng(data)) {
            if (auto png = pngCandidate(data))
                found.append(*png);
            continue;
        }
        for (const Legacy& legacy : kLegacy) {
            if (block.type != legacy.type)
                continue;
            const auto mask = std::find_if(blocks->begin(), blocks->end(),
                                           [&](const auto& b) { return b.type == legacy.mask; });
            const std::size_t maskBytes = static_cast<std::size_t>(legacy.side) * legacy.side;
            found.append(
                {legacy.side, "icns", block.type,
                 data.substr(0, IconFile::legacyImageBytes(legacy.side)),
                 mask != blocks->end() ? dataOf(*mask).substr(0, maskBytes) : std::string_view(),
                 legacy.mask});
        }
    }
    return found;
}

// What the decoder is handed for a candidate: a PNG image reduced to the
// chunks of its picture (nothing when it is refused); an older image with
// its mask as a small .icns of those two blocks alone, whose table is
// known to be sound.
std::optional<QByteArray> decoderInput(const Candidate& candidate) {
    if (candidate.type.empty()) {
        const std::optional<std::string> png = IconFile::pngEssentials(candidate.data);
        if (!png)
            return std::nullopt;
        return QByteArray(png->data(), static_cast<qsizetype>(png->size()));
    }
    QByteArray icns = icnsBlock(candidate.type, candidate.data);
    if (!candidate.mask.empty())
        icns += icnsBlock(candidate.maskType, candidate.mask);
    return icnsBlock("icns", std::string_view(icns.constData(), static_cast<size_t>(icns.size())));
}

// For each side, the smallest image at least that large, else the largest.
QList<qsizetype> nearest(const QList<Candidate>& candidates, const QList<int>& sides) {
    QList<qsizetype> chosen;
    for (const int side : sides) {
        qsizetype best = -1;
        for (qsizetype i = 0; i < candidates.size(); ++i) {
            if (best < 0) {
                best = i;
                continue;
            }
            const int current = candidates.at(best).side;
            const int other = candidates.at(i).side;
            const bool better = current < side ? other > current : other >= side && other < current;
            if (better)
                best = i;
        }
        if (best >= 0 && !chosen.contains(best))
            chosen.append(best);
    }
    return chosen;
}

} // namespace

QList<QImage> IconReader::images(const QByteArray& bytes, const QList<int>& sides) {
    const std::string_view view(bytes.constData(), static_cast<std::size_t>(bytes.size()));
    QList<Candidate> candidates;
    if (IconFile::isIcns(view)) {
        candidates = icnsCandidates(view);
    } else if (IconFile::isPng(view)) {
        if (auto png = pngCandidate(view))
            candidates.append(*png);
    }
    QList<QImage> decoded;
    for (const qsizetype index : nearest(candidates, sides)) {
        const Candidate& candidate = candidates.at(index);
        const std::optional<QByteArray> input = decoderInput(candidate);
        if (!input)
            continue;
        const QImage image = decode(*input, candidate.format);
        if (!image.isNull())
            decoded.append(image);
    }
    return decoded;
}

QIcon IconReader::read(const QString& path, const QList<int>& sides, const QString& folder) {
    std::string bytes;
    if (path.isEmpty() || !IconFile::read(QFile::encodeName(path).toStdString(),
                                          QFile::encodeName(folder).toStdString(), bytes))
        return {};
    QIcon icon;
    for (const QImage& image :
         images(QByteArray::fromRawData(bytes.data(), static_cast<qsizetype>(bytes.size())), sides))
        icon.addPixmap(QPixmap::fromImage(image));
    return icon;
}
