#pragma once

#include <QByteArray>
#include <QtGlobal>

#include <string_view>
#include <vector>

class FileChunks;

// Where a copy of a document may hold other bytes in its XMP packets and
// still give the XMP toolkit exactly the same reading. Its XML reading of a
// packet in one-byte characters replaces, byte by byte, each control byte but
// tab, line feed and carriage return (0x00-0x1F, 0x7F) with a space, each
// "&#x" escape of one or two digits (but tab, line feed, carriage return)
// with a space, and each byte that begins no UTF-8 sequence with that
// byte's Windows-1252 character; each replacement costs it two calls of its
// parser: a packet full of them costs microseconds a byte, and quadratic
// time inside a tag. A packet that already holds what it replaces them with
// is read in large calls, with the same characters reaching the parser.
// Replacements that change the length are made only where the header does
// not give the packet's length.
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
        qint64 begin;    // the first byte after the header's "?>"
        qint64 end;      // the "<" of the trailer
        bool sameLength; // its header gives the packet's length: it keeps it
    };
    struct Found {
        std::vector<Body> bodies;
        // How many of their bytes the toolkit reads as spaces.
        qint64 blanks = 0;
    };

    static Found bodies(FileChunks& file);

    // The bytes of piece (which starts at offset in file) as the copy holds
    // them: in the bodies, a space for each control byte and each "&#x"
    // escape the toolkit reads as a space, and the UTF-8 text it reads for
    // each byte that begins no UTF-8 sequence it takes (only spaces where a
    // body must keep its length). done: the file offset up to which bytes
    // were given out already (a sequence may run into the next piece); it
    // moves on.
    static QByteArray rewrite(std::string_view piece, qint64 offset, FileChunks& file,
                              const std::vector<Body>& bodies, qint64& done);
};
