// The XMP toolkit's part of a reading: the same answer whatever was read
// before, and the same answer whether the toolkit is asked for every file or
// only where it can find something.
#include <QDir>
#include <QStringEncoder>

#include <array>

#include "InspectionFixtures.h"
#include "inspection/DocInfoLoops.h"
#include "inspection/FileChunks.h"
#include "inspection/FileInfo.h"
#include "inspection/PacketBlanks.h"
#include "inspection/XmpToolkit.h"

namespace {

using ToolkitReadingTest = InspectionTest;

QByteArray packetText(const QString& tool) {
    return (QStringLiteral("<?xpacket begin=\"\uFEFF\" id=\"W5M0MpCehiHzreSzNTczkc9d\"?>\n"
                           "<x:xmpmeta xmlns:x=\"adobe:ns:meta/\"><rdf:RDF "
                           "xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\">"
                           "<rdf:Description rdf:about=\"\" "
                           "xmlns:xmp=\"http://ns.adobe.com/xap/1.0/\">"
                           "<xmp:CreatorTool>") +
            tool +
            QStringLiteral("</xmp:CreatorTool></rdf:Description></rdf:RDF></x:xmpmeta>\n"
                           "<?xpacket end=\"r\"?>"))
        .toUtf8();
}

QByteArray encoded(const QByteArray& utf8, QStringConverter::Encoding encoding) {
    QStringEncoder encode(encoding);
    return encode(QString::fromUtf8(utf8));
}

QByteArray lines(qsizetype bytes, const char* ending) {
    QByteArray block;
    while (block.size() < bytes)
        block += QByteArray("1 0 0 1 100 200 cm 0.5 g 10 10 m 20 20 l f") + ending;
    return block;
}

// Every field a reading fills but the timings.
QStringList fieldsOf(const FileClassPtr& r) {
    if (!r)
        return {QStringLiteral("no record")};
    return {r->Kind,
            r->XMP_CreatorTool,
            r->AI8_CreatorVersion,
            r->Creator1,
            r->Creator2,
            QString::number(r->hasCreator2),
            QString::number(r->IsIllustratorFile),
            r->Determine_Created,
            r->Determine_Saved,
            QString::number(r->IsSavedLowerVersion),
            r->AppName,
            QString::number(r->InfoWindowMode),
            r->FinderInfo_FileType,
            r->FinderInfo_Creator,
            QString::number(r->IsTimeOut)};
}

// The toolkit's PostScript reader looks past the end of what it has read; a
// file whose last line has no line end then depends on what an earlier
// reading left behind, here a file of carriage returns.
TEST_F(ToolkitReadingTest, ARecordIsTheSameWhateverWasReadBefore) {
    QByteArray dosHeader("\xc5\xd0\xd3\xc6", 4);
    for (const quint32 v : {30u, 31u, 0u, 0u, 0u, 0u})
        dosHeader += QByteArray(reinterpret_cast<const char*>(&v), 4);
    dosHeader += "\xff\xff";
    const struct {
        const char* name;
        QByteArray bytes;
    } documents[] = {
        {"carriage-returns.eps",
         "%!PS-Adobe-3.0 EPSF-3.0\r%%BoundingBox: 0 0 1 1\r" + QByteArray(300, '\r')},
        {"line-feeds.eps",
         "%!PS-Adobe-3.0 EPSF-3.0\n%%BoundingBox: 0 0 1 1\n" + QByteArray(300, '\n')},
        {"letters.eps", "%!PS-Adobe-3.0 EPSF-3.0\n%%BoundingBox: 0 0 1 1\n" + QByteArray(300, 'x')},
        {"dos-header.eps",
         dosHeader + "%!PS-Adobe-3.0 EPSF-3.0\n%%Creator: Foo 1.0\n" + QByteArray(300, '\n')},
        {"unended.eps", "%!PS-Adobe-3.0 EPSF-3.0\r%%BoundingBox: 0 0 1 1\r"
                        "%%AI8_CreatorVersion: 24.0.0\r%%Creator: Adobe Illustrator(R) 8.0"},
        {"unended-lf.eps", "%!PS-Adobe-3.0 EPSF-3.0\n%%BoundingBox: 0 0 1 1\n"
                           "%%AI8_CreatorVersion: 24.0.0\n%%Creator: Adobe Illustrator(R) 8.0"},
        {"ended.eps", "%!PS-Adobe-3.0 EPSF-3.0\r%%BoundingBox: 0 0 1 1\r"
                      "%%AI8_CreatorVersion: 24.0.0\r%%Creator: Adobe Illustrator(R) 8.0\r"},
        {"packet.pdf", "%PDF-1.6\n" + packetText(QStringLiteral("Adobe Illustrator 27.0"))},
    };
    std::vector<QFileInfo> files;
    std::vector<QStringList> alone;
    for (const auto& d : documents) {
        files.push_back(folder.write(QString::fromLatin1(d.name), d.bytes));
        alone.push_back(fieldsOf(FileInfo::GetInfoMinimum(files.back(), true)));
    }
    for (size_t a = 0; a < files.size(); ++a) {
        for (size_t b = 0; b < files.size(); ++b) {
            FileInfo::GetInfoMinimum(files[a], true);
            EXPECT_EQ(fieldsOf(FileInfo::GetInfoMinimum(files[b], true)), alone[b])
                << documents[b].name << " after " << documents[a].name;
            // The toolkit alone, too.
            FileInfo::CreatorToolAskingAlways(files[a]);
            EXPECT_EQ(FileInfo::CreatorToolAskingAlways(files[b]), alone[b][1])
                << documents[b].name << " after " << documents[a].name;
        }
    }
    // The file whose creator comment ends the file without a line end gives
    // nothing, as read in a fresh process; with the line end the toolkit
    // reads the comment.
    EXPECT_EQ(alone[4][1], QString());
    EXPECT_EQ(alone[6][1], QStringLiteral("Adobe Illustrator(R) 8.0"));
    EXPECT_TRUE(alerts.messages.isEmpty());
}

// The toolkit asked for every file, against the reading that asks it only
// where a packet (or, in PostScript, a header comment or "/DOCINFO") can
// give it something, and only for the start of a large PostScript file
// whose rest cannot change its answer.
TEST_F(ToolkitReadingTest, AskingOnlyWhereItCanFindSomethingGivesTheSameAnswer) {
    const QByteArray utf8 = packetText(QStringLiteral("Tool \u00e9"));
    const QByteArray packetOpen = utf8.left(utf8.indexOf("<x:xmpmeta"));
    const QByteArray bare = utf8.mid(utf8.indexOf("<x:xmpmeta"),
                                     utf8.indexOf("<?xpacket end") - utf8.indexOf("<x:xmpmeta"));
    const QByteArray header = "%!PS-Adobe-3.0 EPSF-3.0\n%%BoundingBox: 0 0 612 792\n"
                              "%%Creator: Adobe Illustrator(R) 13.0\n%%EndComments\n";
    const QByteArray big = lines(1536 * 1024, "\n");
    const QByteArray docInfo = "\n[ /Creator (Doc Info Tool 2.0) /DOCINFO pdfmark\n";
    QList<QPair<QString, QByteArray>> cases = {
        {"none.pdf", "%PDF-1.7\n" + lines(4000, "\n")},
        {"utf8.pdf", "%PDF-1.7\n" + utf8 + lines(4000, "\n")},
        {"utf16le.pdf", "%PDF-1.7\n" + encoded(utf8, QStringConverter::Utf16LE)},
        {"utf16be.pdf", "%PDF-1.7\n" + encoded(utf8, QStringConverter::Utf16BE)},
        {"utf32le.pdf", "%PDF-1.7\n" + encoded(utf8, QStringConverter::Utf32LE)},
        {"utf32be.pdf", "%PDF-1.7\n" + encoded(utf8, QStringConverter::Utf32BE)},
        {"cut.pdf", "%PDF-1.7\n" + utf8.left(utf8.size() - 8)},
        {"cut-trailer.pdf", "%PDF-1.7\n" + utf8.left(utf8.size() - 3)},
        {"cut-utf16.pdf", "%PDF-1.7\n" + encoded(utf8, QStringConverter::Utf16LE).chopped(5)},
        {"open-only.pdf", "%PDF-1.7\n" + packetOpen + bare},
        {"bare.pdf", "%PDF-1.7\n" + bare},
        {"false-starts.pdf", "%PDF-1.7\n" + packetOpen.repeated(2000)},
        {"trailer-first.pdf", "%PDF-1.7\n<?xpacket end=\"r\"?>" + packetOpen + bare},
        {"mixed-widths.pdf",
         "%PDF-1.7\n" + packetOpen +
             encoded(bare + "<?xpacket end=\"r\"?>", QStringConverter::Utf16LE)},
        {"nul-packet.pdf", "%PDF-1.7\n" + utf8.left(utf8.indexOf("<xmp:")) +
                               QByteArray(3000, '\0') + utf8.mid(utf8.indexOf("<xmp:"))},
        {"no-extension", "%PDF-1.7\n" + utf8},
        {"header.eps", header + lines(4000, "\n")},
        {"header-cr.eps", QByteArray(header).replace('\n', '\r') + lines(4000, "\r")},
        {"header-crlf.eps", QByteArray(header).replace("\n", "\r\n") + lines(4000, "\r\n")},
        {"large.eps", header + big},
        {"large-cr.eps", QByteArray(header).replace('\n', '\r') + lines(1536 * 1024, "\r")},
        {"large-packet-at-end.eps", header + big + utf8},
        {"large-docinfo-at-end.eps", header + big + docInfo},
        {"large-docinfo-near-start.eps", header + docInfo + big},
        {"large-atend.eps", "%!PS-Adobe-3.0 EPSF-3.0\n%%BoundingBox: (atend)\n"
                            "%%Creator: Adobe Illustrator(R) 9.0\n%%EndComments\n" +
                                big + "%%Trailer\n%%BoundingBox: 0 0 1 1\n%%EOF\n"},
        {"large-no-header-end.eps",
         "%!PS-Adobe-3.0 EPSF-3.0\n%%Creator: X 1\n" + QByteArray("%%Comment\n").repeated(150'000)},
        {"large-unended.ps", "%!PS-Adobe-3.0\n%%Creator: Writer 3\n" + big},
        {"large-packet.pdf", "%PDF-1.7\n" + big + encoded(utf8, QStringConverter::Utf32BE)},
        {"empty.pdf", ""},
        {"eps-marker-late.pdf", "%PDF-1.7\n%!PS-Adobe-3.0\n" + big + "EPSF-3.0\n"},
        {"postscript-marker.pdf", "%PDF-1.7\n" + big + "%!PS-Adobe-3.0\n"},
    };
    for (const QString& real :
         {QStringLiteral("/usr/share/tcltk/tk8.6/images/logo.eps"),
          QStringLiteral("/usr/share/tcltk/tk8.6/images/pwrdLogo.eps"),
          QStringLiteral("/usr/share/doc/shared-mime-info/shared-mime-info-spec.pdf"),
          QStringLiteral("/usr/share/doc/libtasn1-doc/libtasn1.pdf")}) {
        QFile file(real);
        if (file.open(QIODevice::ReadOnly))
            cases.append({QFileInfo(real).fileName(), file.read(64 * 1024 * 1024)});
    }
    int found = 0;
    for (const auto& [name, bytes] : cases) {
        const QFileInfo file = folder.write(name, bytes);
        const QString always = FileInfo::CreatorToolAskingAlways(file);
        EXPECT_EQ(FileInfo::CreatorTool_mbs(file), always) << name.toStdString();
        // The reading takes the content test's answer from the same pass; a
        // content test of its own (outside a reading) reads the file again.
        const FileClassPtr record = FileInfo::GetInfoMinimum(file, false);
        ASSERT_TRUE(record);
        if (name.endsWith(QLatin1StringView(".pdf")) || !name.contains(QLatin1Char('.'))) {
            EXPECT_EQ(record->Kind, FileInfo::FileKind_binaly(file, file.size()))
                << name.toStdString();
        }
        found += always.isEmpty() ? 0 : 1;
        QFile::remove(file.filePath());
    }
    // The table holds cases of both answers.
    EXPECT_GT(found, 5);
    EXPECT_TRUE(alerts.messages.isEmpty());
}

// The toolkit reads each control byte of a packet in one-byte characters
// (but tab, line feed and carriage return) as a space, at a cost of
// microseconds a byte. A PDF whose packets hold many is read from a copy
// that holds the spaces, as far as the toolkit's packet scanner is certain
// to take those bytes for a packet's body; the answer is the toolkit's on
// the document as it is.
TEST_F(ToolkitReadingTest, ControlBytesInPacketsAreReadAsSpaces) {
    const QByteArray pdf = "%PDF-1.7\n";
    const QByteArray packet = packetText(QStringLiteral("Tool A"));
    const qsizetype tag = packet.indexOf("<xmp:CreatorTool>");
    const qsizetype headerEnd = packet.indexOf("?>") + 2;
    const qsizetype trailer = packet.indexOf("<?xpacket end");
    const QByteArray nuls(3000, '\0');
    QByteArray controls;
    for (int round = 0; round < 40; ++round) {
        for (char c = 1; c < 0x20; ++c)
            controls += c;
        controls += '\x7f';
    }
    const auto at = [](QByteArray bytes, qsizetype offset, const QByteArray& insert) {
        return bytes.insert(offset, insert);
    };
    const QByteArray attributeForm =
        "<?xpacket begin='' id='W5M0MpCehiHzreSzNTczkc9d'?><x:xmpmeta xmlns:x=\"adobe:ns:meta/\">"
        "<rdf:RDF xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\"><rdf:Description "
        "rdf:about=\"\" xmlns:xmp=\"http://ns.adobe.com/xap/1.0/\" xmp:CreatorTool=\"A" +
        nuls + "B\"/></rdf:RDF></x:xmpmeta><?xpacket end='w' a=\"b\"?>";
    const QByteArray withBytes = QByteArray(packet).replace(
        "W5M0MpCehiHzreSzNTczkc9d\"", "W5M0MpCehiHzreSzNTczkc9d\" bytes=\"9000\"");
    const QByteArray second = packetText(QStringLiteral("Tool B"));
    // The packet with the length it has in its header's "bytes".
    const auto declaring = [](QByteArray bytes) {
        const QByteArray length = QByteArray::number(bytes.size());
        EXPECT_EQ(length.size(), 4);
        return bytes.replace("bytes=\"9000\"", "bytes=\"" + length + "\"");
    };
    // Bytes that begin no UTF-8 sequence (alone, cut, a lead byte of 0xFF
    // with seven continuation bytes, which the toolkit takes whole), and
    // valid UTF-8 among them.
    QByteArray latin1;
    for (int c = 0x80; c < 0x100; ++c)
        latin1 += QByteArray(1, char(c)) + "a";
    latin1 += "\xc3\xa9\xe2\x82\xac\xc3(\xe2\x82\xfe";
    latin1 = latin1.repeated(8);
    const QByteArray longSequence = QByteArray("\xff\x80\x80\x80\x80\x80\x80\x80").repeated(8);
    // Escapes read as a space (any value of one or two digits but tab, line
    // feed and carriage return) and others; then some the XML parser takes
    // for an error.
    const QByteArray escapes =
        QByteArray("&#x1;&#x41;&#xe9;&#x9;&#xA;&#xd;&#x0D;&#x123;&#x1f;&amp;&#41;").repeated(20);
    const QByteArray badEscapes = QByteArray("&#x;&#x4 & &#X1;").repeated(20);
    const struct {
        const char* name;
        QByteArray bytes;
        int bodies; // the packet bodies whose control bytes are read as spaces
    } cases[] = {
        {"between-elements.pdf", pdf + at(packet, tag, nuls), 1},
        {"in-value.pdf", pdf + at(packet, tag + 21, nuls), 1},
        {"in-tag.pdf", pdf + at(packet, tag + 16, QByteArray(1500, '\0')), 1},
        {"in-attribute.pdf", pdf + attributeForm, 1},
        {"every-control.pdf", pdf + at(packet, tag, controls), 1},
        {"between-text.pdf", pdf + at(packet, tag, "abc" + nuls + "def"), 1},
        {"at-the-start.pdf", pdf + at(packet, headerEnd, nuls), 1},
        {"before-trailer.pdf", pdf + at(packet, trailer, nuls), 1},
        {"lead-without-space.pdf",
         pdf + at(packet, tag, nuls + "<?xpacket" + QByteArray(1, '\0') + "end=\"r\"?>" + nuls), 1},
        {"failed-trailer.pdf", pdf + at(packet, tag, nuls + "<?xpacket end=\"x\"?>" + nuls), 1},
        {"trailer-with-space.pdf", pdf + at(packet, tag, nuls + "<?xpacket end=\"r\" ?>" + nuls),
         1},
        {"two-packets.pdf", pdf + packet + "\n" + at(second, tag, nuls), 2},
        {"declared-bytes.pdf", pdf + at(withBytes, tag, nuls) + QByteArray(40, ' ') + nuls, 1},
        {"too-few-declared.pdf",
         pdf + at(QByteArray(packet).replace("kc9d\"", "kc9d\" bytes=\"10\""), tag, nuls), 1},
        {"wide-start-before.pdf", pdf + "<" + QByteArray(1, '\0') + "\n" + at(packet, tag, nuls),
         0},
        {"failed-header-before.pdf",
         pdf + "<?xpacket begin=\"\" id=\"W5M0MpCehiHzreSzNTczkc9d\" x=\"" + at(packet, tag, nuls),
         0},
        {"space-before-end.pdf",
         pdf + "<?xpacket begin='' id='W5M0MpCehiHzreSzNTczkc9d' ?>" + at(packet, tag, nuls), 0},
        {"no-trailer.pdf", pdf + at(packet, tag, nuls).left(trailer + nuls.size()), 0},
        {"utf16.pdf", pdf + encoded(at(packet, tag, nuls), QStringConverter::Utf16LE), 0},
        {"latin-1.pdf", pdf + at(packet, tag, QByteArray(3000, '\xff')), 1},
        {"latin-1-in-value.pdf", pdf + at(packet, tag + 21, latin1), 1},
        {"long-sequence-in-value.pdf", pdf + at(packet, tag + 21, latin1 + longSequence), 1},
        {"latin-1-declared-bytes.pdf", pdf + declaring(at(withBytes, tag + 21, latin1)), 1},
        {"escapes.pdf", pdf + at(packet, tag, QByteArray("&#x1;").repeated(600)), 1},
        {"escapes-in-value.pdf", pdf + at(packet, tag + 21, escapes), 1},
        {"bad-escapes.pdf", pdf + at(packet, tag + 21, escapes + badEscapes), 1},
        {"latin-1-after-lead.pdf",
         pdf + at(packet, tag,
                  "<?xpacket\x81"
                  "end=\"r\"?>" +
                      latin1 + "<?xpacket\x81"),
         1},
        {"no-extension", pdf + at(packet, tag, nuls), 1},
        {"pdf-named.eps", pdf + at(packet, tag, nuls), 1},
    };
    int answered = 0;
    for (const auto& c : cases) {
        const QFileInfo file = folder.write(QString::fromLatin1(c.name), c.bytes);
        FileChunks chunks(file.filePath());
        const PacketBlanks::Found found = PacketBlanks::bodies(chunks);
        EXPECT_EQ(static_cast<int>(found.bodies.size()), c.bodies) << c.name;
        const QString always = FileInfo::CreatorToolAskingAlways(file);
        EXPECT_EQ(FileInfo::CreatorTool_mbs(file), always) << c.name;
        answered += always.isEmpty() ? 0 : 1;
        QFile::remove(file.filePath());
    }
    // The table holds cases of both answers.
    EXPECT_GT(answered, 5);
    EXPECT_LT(answered, static_cast<int>(std::size(cases)));
    EXPECT_TRUE(alerts.messages.isEmpty());
}

// The toolkit's PostScript reader loops for ever on a "/DOCINFO" mark it
// cannot read back to its "[" (no "[" before it, a ")" without its "("),
// unless starting over from the file's second byte leads it to the end. Such
// marks are disarmed in what it reads, so that it answers as if they were
// text; every other document it reads as it is.
TEST_F(ToolkitReadingTest, MarksTheReaderWouldLoopOnAreDisarmed) {
    const QByteArray header = "%!PS-Adobe-3.0\n%%Creator: Writer 1\n%%EndComments\n";
    const QByteArray dosBody = header + "/Creator (dos) /DOCINFO pdfmark\n";
    QByteArray dos("\xC5\xD0\xD3\xC6", 4);
    for (const quint32 value : {quint32(32), quint32(dosBody.size())})
        for (int i = 0; i < 4; ++i)
            dos += char((value >> (8 * i)) & 0xFF);
    dos += QByteArray(32 - dos.size(), '\0') + dosBody;
    const struct {
        const char* name;
        QByteArray bytes;
        bool loops;       // the reader would never end on it
        const char* tool; // the answer, where the table says it
    } cases[] = {
        {"no-bracket.ps", header + "/Creator (abc) /DOCINFO pdfmark\n", true, "Writer 1"},
        {"bare.ps", header + "/DOCINFO pdfmark\n", true, "Writer 1"},
        {"close-only.ps", header + "[ /Creator x) /DOCINFO pdfmark\n", true, "Writer 1"},
        {"lone-close.ps", header + "[ /Creator ) /DOCINFO pdfmark\n", true, "Writer 1"},
        {"open-only.ps", header + "( /DOCINFO pdfmark\n", true, "Writer 1"},
        {"escaped.ps", header + "[ /Title t\\) /Creator (abc) /DOCINFO pdfmark\n", true,
         "Writer 1"},
        {"words-before.ps", header + "[xxxxxxxxxx\n/Creator (abc) /DOCINFO pdfmark\n", true,
         "Writer 1"},
        // The second mark reads back through the first one to its "[".
        {"good-then-bad.ps",
         header + "[ /Creator (A) /DOCINFO pdfmark\n/Creator (B) /DOCINFO pdfmark\n", false, "B"},
        {"bad-then-good.ps",
         header + "/Creator (B) /DOCINFO \t pdfmark\n[ /Creator (A) /DOCINFO pdfmark\n", true, "A"},
        {"two-bad.ps",
         header + ") /DOCINFO pdfmark\n( /DOCINFO pdfmark\n[ /Creator (C) /DOCINFO pdfmark\n", true,
         "C"},
        {"crlf.ps", QByteArray(header).replace("\n", "\r\n") + "/Creator (x) /DOCINFO pdfmark\r\n",
         true, "Writer 1"},
        {"no-header-end.eps", "%!PS-Adobe-3.0\n/Creator (x) /DOCINFO pdfmark\n", true, ""},
        {"dos.eps", dos, true, "Writer 1"},
        {"good.ps", header + "[ /Creator (abc) /DOCINFO pdfmark\n", false, "abc"},
        {"close-twice.ps", header + "[ /Creator (x)) /DOCINFO pdfmark\n", false, "x)"},
        {"open-twice.ps", header + "[ /Creator ((x) /DOCINFO pdfmark\n", false, nullptr},
        {"nested.ps", header + "[ /Creator (a(b)c) /DOCINFO pdfmark\n", false, nullptr},
        {"newline-before-pdfmark.ps", header + "/Creator (x) /DOCINFO\npdfmark\n", false,
         "Writer 1"},
        {"not-pdfmark.ps", header + "/Creator (x) /DOCINFO pdfmarx\n", false, "Writer 1"},
        {"mark-after-mark.ps", header + "/DOCINFO /DOCINFO pdfmark\n", false, "Writer 1"},
        {"in-data-section.ps", header + "%%BeginData:\n/Creator (x) /DOCINFO pdfmark\n%%EndData\n",
         false, "Writer 1"},
        {"in-header.ps", "%!PS-Adobe-3.0\n%%Title: (x) /DOCINFO pdfmark\n%%EndComments\n", false,
         nullptr},
        // Stuck, the reader starts over and meets a data section that runs
        // to the end of the file: it ends, with what it read on the way.
        {"starts-over-and-ends.ps",
         "%!PS-Adobe-3.0\n%%BeginData:\n%%EndComments\n/Creator (abc) /DOCINFO pdfmark\n", false,
         "abc"},
        {"eps-without-box.eps",
         "%!PS-Adobe-3.0 EPSF-3.0\n%%Creator: Writer 2\n%%EndComments\n/DOCINFO pdfmark\n", true,
         nullptr},
    };
    for (const auto& c : cases) {
        const QFileInfo file = folder.write(QString::fromLatin1(c.name), c.bytes);
        std::vector<qint64> marks;
        {
            FileChunks chunks(file.filePath());
            marks = DocInfoLoops::marksToDisarm(chunks);
        }
        EXPECT_EQ(!marks.empty(), c.loops) << c.name;
        const QString tool = FileInfo::CreatorTool_mbs(file);
        if (c.tool) {
            EXPECT_EQ(tool, QString::fromLatin1(c.tool)) << c.name;
        }
        // The toolkit asked on its own: on the document as it is where it
        // ends there, otherwise with the marks disarmed (which it then ends
        // on, too).
        QByteArray disarmed = c.bytes;
        for (const qint64 mark : marks) {
            ASSERT_TRUE(mark >= 0 && disarmed.mid(mark, 7) == "pdfmark") << c.name;
            disarmed[mark] = 'P';
        }
        const QFileInfo asked =
            folder.write(QStringLiteral("asked-") + QString::fromLatin1(c.name), disarmed);
        EXPECT_EQ(tool, FileInfo::CreatorToolAskingAlways(asked)) << c.name;
    }
    EXPECT_TRUE(alerts.messages.isEmpty());
}

// A document without a packet is read once to learn that; the toolkit does
// not read such a PDF at all, and reads only the start of a large PostScript
// file (its PostScript reader goes over the whole file twice, byte by byte).
TEST_F(ToolkitReadingTest, ReadsALargeDocumentWithoutPacketOnce) {
    if (bytesReadSoFar() < 0)
        GTEST_SKIP() << "no read counter";
    const QByteArray body = lines(8 * 1024 * 1024, "\n");
    const struct {
        const char* name;
        QByteArray bytes;
        const char* tool;
    } cases[] = {
        {"large.pdf", "%PDF-1.7\n" + body, ""},
        {"large.eps",
         "%!PS-Adobe-3.0 EPSF-3.0\n%%BoundingBox: 0 0 1 1\n%%Creator: Adobe Illustrator(R) "
         "10.0\n%%EndComments\n" +
             body,
         "Adobe Illustrator(R) 10.0"},
    };
    for (const auto& c : cases) {
        const QFileInfo file = folder.write(QString::fromLatin1(c.name), c.bytes);
        const qint64 before = bytesReadSoFar();
        EXPECT_EQ(FileInfo::CreatorTool_mbs(file), QString::fromLatin1(c.tool)) << c.name;
        const qint64 read = bytesReadSoFar() - before;
        EXPECT_LT(read, file.size() + 3 * 1024 * 1024) << c.name;
    }
    EXPECT_TRUE(alerts.messages.isEmpty());
}

} // namespace
