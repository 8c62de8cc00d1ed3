/*
 * Builds binary property lists object by object: each maker returns one object's marker and body,
 * and binary lays the objects after the header, then writes the offset table and the trailer that
 * finds them. The hostile lists and the case table are made from these plus an XML text of nested
 * arrays, and write puts a case on disk as a file, a named pipe or a link.
 */
#include "mock/HostilePlists.h"

#include <QFile>

#include <sys/stat.h>

namespace HostilePlists {

namespace {

QByteArray bigEndian(quint64 value, int size) {
    QByteArray bytes(size, '\0');
    // Fills from the last byte back, so the most significant byte comes first; bits beyond size
    // bytes are dropped.
    for (int i = size - 1; i >= 0; --i) {
        bytes[i] = static_cast<char>(value & 0xFF);
        value >>= 8;
    }
    return bytes;
}

// A marker with its length: in the low four bits, or after 0xF as an
// integer object of four bytes.
QByteArray marker(int type, qsizetype length) {
    // Lengths 0 to 14 fit the low four bits; from 15 on, 20 ASCII bytes for example give 0x5F,
    // 0x12, then 00 00 00 14.
    if (length < 15)
        return QByteArray(1, static_cast<char>((type << 4) | static_cast<int>(length)));
    return QByteArray(1, static_cast<char>((type << 4) | 0xF)) + QByteArray(1, '\x12') +
           bigEndian(static_cast<quint64>(length), 4);
}

QByteArray refs(const QList<quint32>& list) {
    QByteArray bytes;
    for (quint32 ref : list)
        bytes += bigEndian(ref, 4);
    return bytes;
}

const QByteArray kVersionKey = "CFBundleVersion";

} // namespace

QByteArray asciiString(const QByteArray& text) {
    return marker(0x5, text.size()) + text;
}

QByteArray utf16String(const QString& text) {
    // The length counts UTF-16 code units, each written as two big-endian bytes.
    QByteArray bytes = marker(0x6, text.size());
    for (QChar c : text)
        bytes += bigEndian(c.unicode(), 2);
    return bytes;
}

QByteArray array(const QList<quint32>& list) {
    return marker(0xA, list.size()) + refs(list);
}

QByteArray dictionary(const QList<quint32>& keys, const QList<quint32>& values) {
    return marker(0xD, keys.size()) + refs(keys) + refs(values);
}

QByteArray binary(const QList<QByteArray>& objects) {
    QByteArray out = "bplist00";
    QList<quint32> offsets;
    for (const QByteArray& object : objects) {
        // Each offset is the object's position from the file's start, header included, and must
        // fit four bytes.
        offsets.append(static_cast<quint32>(out.size()));
        out += object;
    }
    const quint64 table = static_cast<quint64>(out.size());
    out += refs(offsets);
    // A 32-byte trailer: six unused bytes, the two sizes, the object count, the top object 0 and
    // where the offset table starts.
    out += QByteArray(6, '\0');
    out += '\x04'; // offset size
    out += '\x04'; // reference size
    out += bigEndian(static_cast<quint64>(objects.size()), 8);
    out += bigEndian(0, 8);
    out += bigEndian(table, 8);
    return out;
}

QByteArray binaryWithZeroKey(const QString& version) {
    // Key 1 maps to the version at 3; key 2, the string holding a zero character, maps to 4.
    return binary({dictionary({1, 2}, {3, 4}), asciiString(kVersionKey),
                   utf16String(QStringLiteral("a") + QChar(0) + QStringLiteral("b")),
                   asciiString(version.toUtf8()), asciiString("x")});
}

QByteArray deepXml(const QString& version, int levels) {
    QByteArray out = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n<dict>\n"
                     "<key>CFBundleVersion</key><string>" +
                     version.toUtf8() + "</string>\n<key>Deep</key>";
    out.reserve(out.size() + levels * 15 + 32);
    for (int i = 0; i < levels; ++i)
        out += "<array>";
    for (int i = 0; i < levels; ++i)
        out += "</array>";
    out += "\n</dict>\n</plist>\n";
    return out;
}

namespace {

// The top dictionary (object 0) with the version and "Deep" = object 4,
// then chain(i) for the arrays from object 4 on, and a string at the end.
QByteArray chain(const QString& version, int levels, bool twice) {
    QList<QByteArray> objects{dictionary({1, 2}, {3, 4}), asciiString(kVersionKey),
                              asciiString("Deep"), asciiString(version.toUtf8())};
    objects.reserve(4 + levels + 1);
    for (int i = 0; i < levels; ++i) {
        // Array 4 + i refers to the next object; the last, at 4 + levels - 1, refers to the
        // closing string at 4 + levels.
        const auto next = static_cast<quint32>(4 + i + 1);
        // With twice every step doubles the paths: 40 levels are 45 small objects, yet the end
        // string is reached 2^40 times.
        objects.append(twice ? array({next, next}) : array({next}));
    }
    objects.append(asciiString("end"));
    return binary(objects);
}

} // namespace

QByteArray deepBinary(const QString& version, int levels) {
    return chain(version, levels, false);
}

QByteArray sharedBinary(const QString& version, int levels) {
    return chain(version, levels, true);
}

const QList<InfoPlistCase>& infoPlistCases() {
    // Built once, on the first call, and shared by every caller; the special cases carry no
    // contents.
    static const QList<InfoPlistCase> cases{
        {"zero key", binaryWithZeroKey("25.0.0")},
        {"XML nested 200000", deepXml("25.0.0", 200000)},
        {"binary nested 100000", deepBinary("25.0.0", 100000)},
        {"binary nested 40000", deepBinary("25.0.0", 40000)},
        {"binary shared 40", sharedBinary("25.0.0", 40)},
        {"named pipe", {}, InfoPlistCase::Pipe},
        {"link to the zero device", {}, InfoPlistCase::LinkToZero},
    };
    return cases;
}

bool write(const QString& path, const InfoPlistCase& hostile, const QString& zeroDevice) {
    // mkfifo and link fail on an existing name, so whatever is there, a pipe or link from an
    // earlier case included, goes first.
    QFile::remove(path);
    switch (hostile.special) {
    case InfoPlistCase::Pipe:
        return ::mkfifo(QFile::encodeName(path).constData(), 0644) == 0;
    case InfoPlistCase::LinkToZero:
        return QFile::link(zeroDevice, path);
    case InfoPlistCase::File:
        break;
    }
    QFile file(path);
    return file.open(QIODevice::WriteOnly) &&
           file.write(hostile.contents) == hostile.contents.size();
}

} // namespace HostilePlists
