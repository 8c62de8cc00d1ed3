#pragma once

#include <QByteArray>
#include <QtGlobal>

#include <vector>

class FileChunks;

// Where a copy of a document may hold spaces for the control bytes of its
// XMP packets and still give the XMP toolkit exactly the same reading. Its
// XML reading of a packet in one-byte characters replaces each control
// byte but tab, line feed and carriage return (0x00-0x1F, 0x7F) with a
// space, handing its parser one call for the byte before and one for the
// space: a packet full of them costs microseconds a byte, and quadratic time
// inside a tag. A packet that already holds spaces is read in large calls,
// with the same characters reaching the parser.
//
// Its packet scanner reads a body (from the header's "?>" to the trailer)
// without looking at its bytes, but for the "<?xpacket end=" that ends it.
// Outside the bodies it does look at them: a "<" followed by a zero byte
// starts a packet in two- or four-byte characters, and a header that fails
// can swallow what follows. So the bodies are taken only as far as the
// scanner's walk over the file is certain: from the start, through packets
// in one-byte characters with whole headers and trailers, up to the first
// "<" and zero byte outside a body, the first header that fails, or the
// first trailer that fails.
class PacketBlanks {
public:
    struct Body {
        qint64 begin; // the first byte after the header's "?>"
        qint64 end;   // the "<" of the trailer
    };
    struct Found {
        std::vector<Body> bodies;
        // How many of their bytes the toolkit reads as spaces.
        qint64 blanks = 0;
    };

    static Found bodies(FileChunks& file);

    // Writes a space over each byte of bytes (which start at offset in the
    // file) that lies in one of bodies and that the toolkit reads as a
    // space. before holds the file's bytes just before offset (at least
    // kLookBack of them where there are).
    static void blank(QByteArray& bytes, qint64 offset, const QByteArray& before,
                      const std::vector<Body>& bodies);

    static constexpr qsizetype kLookBack = 9;
};
