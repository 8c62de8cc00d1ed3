#pragma once

// Crafted icon files for the tests of everything that reads bundle icons:
// what a hostile application bundle may hold, and an ordinary icon to
// compare it with. Qt Core only, so that benchmarks can make them too.

#include <QByteArray>
#include <QList>

namespace HostileIcons {

// A PNG image of side x side pixels, every pixel one opaque colour
// (0xRRGGBB); made without the image library, so that even a huge one
// costs the maker a few megabytes.
QByteArray png(int side, quint32 rgb = 0xC81E28);

// One PNG chunk: its data's length, its type, the data and its check.
QByteArray pngChunk(const QByteArray& type, const QByteArray& data);
// A PNG image with these chunks (each made with pngChunk, or any bytes) put
// in: before, right after the header; after, right before the end chunk.
QByteArray pngWith(const QByteArray& png, const QList<QByteArray>& before,
                   const QList<QByteArray>& after = {});
// A side x side PNG image with a text chunk ("tEXt") of textBytes bytes
// before its image data, as an icon editor that keeps a long comment writes.
QByteArray pngWithText(int side, qint64 textBytes);

// One block of an .icns: its type, a length covering the 8-byte header
// (or the length given), and its data.
QByteArray block(const QByteArray& type, const QByteArray& data, qint64 length = -1);
// An .icns of these blocks, with the file's own length in its header.
QByteArray icns(const QList<QByteArray>& blocks);

// An ordinary document icon: PNG images of 16 to 1024 pixels in the
// blocks an icon editor writes, with a table of contents.
QByteArray ordinaryIcns(quint32 rgb = 0xC81E28);

// 28 bytes whose table of contents names an image of length 4: a reader
// that subtracts the header's 8 bytes asks for 4 GiB.
QByteArray wrappedLength28();
// 44 bytes whose table names two such images: 8 GiB.
QByteArray wrappedLength44();
// A table of count images of length 0, all of them the same 4096 x 4096
// PNG that follows the table (a reader that keeps every image holds
// count x 64 MB).
QByteArray entriesOnOneImage(int count);
// count blocks, each a 4096 x 4096 PNG of its own.
QByteArray manyLargeImages(int count);
// count empty 16-pixel images ("is32") that share one mask ("s8mk") of
// maskBytes bytes (a reader that hands each image its mask holds count x
// maskBytes).
QByteArray imagesSharingAHugeMask(int count, int maskBytes);
// An .icns whose only image is a side x side PNG whose compressed data goes
// on beyond the image's rows, inflating to extraBytes more zero bytes (a few
// megabytes of data for gigabytes).
QByteArray pngInflatingBeyondTheImage(int side, qint64 extraBytes);

} // namespace HostileIcons
