/*
 * Builds PNG and .icns bytes by hand, without the image library. chunk frames each PNG chunk with
 * its length and check, png joins a signature, a header, one compressed data chunk and an end
 * chunk, and block and icns nest typed, length-prefixed blocks. The hostile makers combine these,
 * some declaring lengths that disagree with the bytes they hold, and pngInflatingBeyondTheImage
 * writes its own deflate stream so that little data inflates to much.
 */
#include "mock/HostileIcons.h"

#include <QtEndian>

#include <array>

#include <zlib.h>

namespace HostileIcons {

namespace {

quint32 crc32(const QByteArray& bytes) {
    // Built once, on the first call; every later chunk reuses the table.
    static const std::array<quint32, 256> table = [] {
        std::array<quint32, 256> t{};
        for (quint32 n = 0; n < 256; ++n) {
            quint32 c = n;
            for (int k = 0; k < 8; ++k)
                c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[n] = c;
        }
        return t;
    }();
    quint32 c = 0xFFFFFFFFu;
    for (const char byte : bytes)
        c = table[(c ^ static_cast<quint8>(byte)) & 0xFF] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}

QByteArray bigEndian(quint32 value) {
    QByteArray bytes(4, '\0');
    qToBigEndian(value, bytes.data());
    return bytes;
}

QByteArray chunk(const QByteArray& type, const QByteArray& data) {
    // The check covers the type and the data, not the length field.
    return bigEndian(static_cast<quint32>(data.size())) + type + data +
           bigEndian(crc32(type + data));
}

} // namespace

QByteArray png(int side, quint32 rgb) {
    QByteArray header = bigEndian(side) + bigEndian(side);
    header += QByteArray("\x08\x02\x00\x00\x00", 5); // 8-bit RGB, no interlace
    QByteArray row(1 + 3 * side, '\0');              // filter 0, then the pixels
    for (int x = 0; x < side; ++x) {
        row[1 + 3 * x] = static_cast<char>(rgb >> 16);
        row[2 + 3 * x] = static_cast<char>(rgb >> 8);
        row[3 + 3 * x] = static_cast<char>(rgb);
    }
    QByteArray raw;
    raw.reserve(row.size() * side);
    for (int y = 0; y < side; ++y)
        raw += row;
    // qCompress puts the length before the zlib stream.
    const QByteArray zlib = qCompress(raw, 9).mid(4);
    return QByteArray("\x89PNG\r\n\x1a\n", 8) + chunk("IHDR", header) + chunk("IDAT", zlib) +
           chunk("IEND", {});
}

QByteArray pngChunk(const QByteArray& type, const QByteArray& data) {
    return chunk(type, data);
}

QByteArray pngWith(const QByteArray& png, const QList<QByteArray>& before,
                   const QList<QByteArray>& after) {
    // The signature and the header take 33 bytes, the end chunk the last 12.
    QByteArray bytes = png.left(33);
    for (const QByteArray& c : before)
        bytes += c;
    bytes += png.mid(33, png.size() - 33 - 12);
    for (const QByteArray& c : after)
        bytes += c;
    return bytes + png.right(12);
}

QByteArray pngWithText(int side, qint64 textBytes) {
    QByteArray text("Comment");
    text += '\0';
    // textBytes counts the keyword and its zero byte too: 100 gives "Comment", a zero and 92
    // letters.
    text += QByteArray(textBytes - text.size(), 'a');
    return pngWith(png(side), {chunk("tEXt", text)});
}

QByteArray block(const QByteArray& type, const QByteArray& data, qint64 length) {
    // The default declares the data plus the 8 header bytes; a length given is written as is, even
    // when it is below 8 or unrelated to the data.
    const qint64 declared = length < 0 ? data.size() + 8 : length;
    return type + bigEndian(static_cast<quint32>(declared)) + data;
}

QByteArray icns(const QList<QByteArray>& blocks) {
    QByteArray body;
    for (const QByteArray& b : blocks)
        body += b;
    // The outer block's default length makes the header hold the whole file's size.
    return block("icns", body);
}

QByteArray ordinaryIcns(quint32 rgb) {
    const QList<QPair<QByteArray, int>> images{{"icp4", 16},  {"icp5", 32},  {"icp6", 64},
                                               {"ic07", 128}, {"ic08", 256}, {"ic09", 512},
                                               {"ic10", 1024}};
    QList<QByteArray> blocks;
    QByteArray toc;
    for (const auto& [type, side] : images) {
        blocks.append(block(type, png(side, rgb)));
        // Each entry records the full size of its block, header included, so the table can only be
        // prepended once every image block exists.
        toc += type + bigEndian(static_cast<quint32>(blocks.last().size()));
    }
    blocks.prepend(block("TOC ", toc));
    return icns(blocks);
}

QByteArray wrappedLength28() {
    // 8 for the icns header, 16 for a TOC block holding one 8-byte entry, then 4 bytes: 28 in all.
    return icns({block("TOC ", block("ic07", {}, 4)), QByteArray("\x89PNG", 4)});
}

QByteArray wrappedLength44() {
    return icns({block("TOC ", block("ic07", {}, 4) + block("ic08", {}, 4)),
                 QByteArray("\x89PNG\r\n\x1a\n\0\0\0\r", 12)});
}

QByteArray entriesOnOneImage(int count) {
    QByteArray toc;
    for (int i = 0; i < count; ++i)
        toc += block("ic10", {}, 0);
    return icns({block("TOC ", toc), block("ic10", png(4096))});
}

QByteArray manyLargeImages(int count) {
    const QByteArray large = png(4096);
    QList<QByteArray> blocks;
    for (int i = 0; i < count; ++i)
        blocks.append(block(i % 2 ? "ic10" : "ic09", large));
    return icns(blocks);
}

QByteArray imagesSharingAHugeMask(int count, int maskBytes) {
    QList<QByteArray> blocks;
    for (int i = 0; i < count; ++i)
        blocks.append(block("is32", {}));
    blocks.append(block("s8mk", QByteArray(maskBytes, '\xff')));
    return icns(blocks);
}

QByteArray pngInflatingBeyondTheImage(int side, qint64 extraBytes) {
    // Zero bytes throughout: the rows (each its filter byte 0 and black,
    // transparent pixels), then the rest. Deflate's output for a mebibyte of
    // zeros after a full flush is the same every time, so the stream is that
    // piece repeated, then an empty last block and the check of all the
    // bytes (for zeros: 1, and their count in the upper half).
    constexpr qint64 kPiece = 1024 * 1024;
    const QByteArray zeros(kPiece, '\0');
    z_stream stream{};
    // Negative window bits ask zlib for raw deflate, without its header or check, which the code
    // below adds itself.
    deflateInit2(&stream, 9, Z_DEFLATED, -15, 9, Z_DEFAULT_STRATEGY);
    QByteArray piece(64 * 1024, '\0');
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(zeros.constData()));
    stream.avail_in = static_cast<uInt>(zeros.size());
    stream.next_out = reinterpret_cast<Bytef*>(piece.data());
    stream.avail_out = static_cast<uInt>(piece.size());
    // One full flush of a MiB of zeros; what avail_out leaves unused gives the piece's compressed
    // size.
    deflate(&stream, Z_FULL_FLUSH);
    piece.resize(piece.size() - static_cast<qsizetype>(stream.avail_out));
    deflateEnd(&stream);

    // Each RGBA row is a filter byte plus 4 bytes per pixel: side 16 gives 16 x 65 = 1040 bytes.
    const qint64 rows = static_cast<qint64>(side) * (1 + 4 * static_cast<qint64>(side));
    // Rounds up to whole MiB: side 16 and extraBytes 2^30 give (1040 + 2^30 + 1048575) / 1048576 =
    // 1025 pieces, inflating to 1025 MiB.
    const qint64 pieces = (rows + extraBytes + kPiece - 1) / kPiece;
    QByteArray data("\x78\x01", 2);
    data.reserve(2 + pieces * piece.size() + 6);
    for (qint64 i = 0; i < pieces; ++i)
        data += piece;
    data += QByteArray("\x03\x00", 2);
    const auto total = static_cast<quint64>(pieces * kPiece);
    // For one piece, 1048576 % 65521 = 240, so the word is 240 << 16 | 1.
    data += bigEndian(static_cast<quint32>(((total % 65521) << 16) | 1));

    // The header is written here rather than by png because this image is RGBA and its data chunk
    // is the crafted stream.
    QByteArray header = bigEndian(side) + bigEndian(side);
    header += QByteArray("\x08\x06\x00\x00\x00", 5); // 8-bit RGBA, no interlace
    const QByteArray image = QByteArray("\x89PNG\r\n\x1a\n", 8) + chunk("IHDR", header) +
                             chunk("IDAT", data) + chunk("IEND", {});
    return icns({block("ic10", image)});
}

} // namespace HostileIcons
