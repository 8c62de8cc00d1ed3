// The XMP toolkit's part of a reading: the same answer whatever was read
// before, the same answer as the toolkit asked in this process on the whole
// file wherever it ends there, and the way of a reading that ran out of
// time where it loops, runs long or takes too much memory.
#include <QDir>
#include <QStringEncoder>

#include <array>
#include <chrono>

#include "InspectionFixtures.h"
#include "inspection/FileInfo.h"
#include "mock/ChildProcesses.h"
#include "mock/ToolkitReference.h"
#include "outside/XmpReaderProcess.h"

#include <QDirIterator>

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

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
    // The toolkit stops at the time limit; however busy the machine, these
    // small documents must not meet it.
    Preferences::pTimeLimit = 600;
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
            CreatorToolAskingAlways(files[a]);
            EXPECT_EQ(CreatorToolAskingAlways(files[b]), alone[b][1])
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
        const QString always = CreatorToolAskingAlways(file);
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
// (but tab, line feed and carriage return) as a space, bytes that are not
// UTF-8 and escapes one by one; whatever the packet holds, the answer is the
// toolkit's on the document as it is.
TEST_F(ToolkitReadingTest, ControlBytesInPacketsGiveTheToolkitsAnswer) {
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
    } cases[] = {
        {"between-elements.pdf", pdf + at(packet, tag, nuls)},
        {"in-value.pdf", pdf + at(packet, tag + 21, nuls)},
        {"in-tag.pdf", pdf + at(packet, tag + 16, QByteArray(1500, '\0'))},
        {"in-attribute.pdf", pdf + attributeForm},
        {"every-control.pdf", pdf + at(packet, tag, controls)},
        {"between-text.pdf", pdf + at(packet, tag, "abc" + nuls + "def")},
        {"at-the-start.pdf", pdf + at(packet, headerEnd, nuls)},
        {"before-trailer.pdf", pdf + at(packet, trailer, nuls)},
        {"lead-without-space.pdf",
         pdf + at(packet, tag, nuls + "<?xpacket" + QByteArray(1, '\0') + "end=\"r\"?>" + nuls)},
        {"failed-trailer.pdf", pdf + at(packet, tag, nuls + "<?xpacket end=\"x\"?>" + nuls)},
        {"trailer-with-space.pdf", pdf + at(packet, tag, nuls + "<?xpacket end=\"r\" ?>" + nuls)},
        {"two-packets.pdf", pdf + packet + "\n" + at(second, tag, nuls)},
        {"declared-bytes.pdf", pdf + at(withBytes, tag, nuls) + QByteArray(40, ' ') + nuls},
        {"too-few-declared.pdf",
         pdf + at(QByteArray(packet).replace("kc9d\"", "kc9d\" bytes=\"10\""), tag, nuls)},
        {"wide-start-before.pdf", pdf + "<" + QByteArray(1, '\0') + "\n" + at(packet, tag, nuls)},
        {"failed-header-before.pdf",
         pdf + "<?xpacket begin=\"\" id=\"W5M0MpCehiHzreSzNTczkc9d\" x=\"" + at(packet, tag, nuls)},
        {"space-before-end.pdf",
         pdf + "<?xpacket begin='' id='W5M0MpCehiHzreSzNTczkc9d' ?>" + at(packet, tag, nuls)},
        {"no-trailer.pdf", pdf + at(packet, tag, nuls).left(trailer + nuls.size())},
        {"utf16.pdf", pdf + encoded(at(packet, tag, nuls), QStringConverter::Utf16LE)},
        {"latin-1.pdf", pdf + at(packet, tag, QByteArray(3000, '\xff'))},
        {"latin-1-in-value.pdf", pdf + at(packet, tag + 21, latin1)},
        {"long-sequence-in-value.pdf", pdf + at(packet, tag + 21, latin1 + longSequence)},
        {"latin-1-declared-bytes.pdf", pdf + declaring(at(withBytes, tag + 21, latin1))},
        {"escapes.pdf", pdf + at(packet, tag, QByteArray("&#x1;").repeated(600))},
        {"escapes-in-value.pdf", pdf + at(packet, tag + 21, escapes)},
        {"bad-escapes.pdf", pdf + at(packet, tag + 21, escapes + badEscapes)},
        {"latin-1-after-lead.pdf", pdf + at(packet, tag,
                                            "<?xpacket\x81"
                                            "end=\"r\"?>" +
                                                latin1 + "<?xpacket\x81")},
        {"no-extension", pdf + at(packet, tag, nuls)},
        {"pdf-named.eps", pdf + at(packet, tag, nuls)},
    };
    int answered = 0;
    for (const auto& c : cases) {
        const QFileInfo file = folder.write(QString::fromLatin1(c.name), c.bytes);
        const QString always = CreatorToolAskingAlways(file);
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
// unless starting over from the file's second byte leads it to the end. On
// such a document it runs out of time, however many marks it holds; every
// other document gets the toolkit's answer.
TEST_F(ToolkitReadingTest, MarksTheReaderWouldLoopOnRunOutOfTime) {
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
        const char* tool; // the answer where it ends, where the table says it
    } cases[] = {
        {"no-bracket.ps", header + "/Creator (abc) /DOCINFO pdfmark\n", true, nullptr},
        {"forty-marks.eps",
         "%!PS-Adobe-3.0 EPSF-3.0\n%%BoundingBox: 0 0 1 1\n%%Creator: Writer 1\n%%EndComments\n" +
             QByteArray("/Creator (abc) /DOCINFO pdfmark\n").repeated(40),
         true, nullptr},
        // An EPS file without a bounding box the reader gives up at once:
        // however many marks it holds, it answers (with nothing).
        {"forty-marks-without-box.eps",
         "%!PS-Adobe-3.0 EPSF-3.0\n%%Creator: Writer 1\n%%EndComments\n" +
             QByteArray("/Creator (abc) /DOCINFO pdfmark\n").repeated(40),
         false, ""},
        {"bare.ps", header + "/DOCINFO pdfmark\n", true, nullptr},
        {"close-only.ps", header + "[ /Creator x) /DOCINFO pdfmark\n", true, nullptr},
        {"lone-close.ps", header + "[ /Creator ) /DOCINFO pdfmark\n", true, nullptr},
        {"open-only.ps", header + "( /DOCINFO pdfmark\n", true, nullptr},
        {"escaped.ps", header + "[ /Title t\\) /Creator (abc) /DOCINFO pdfmark\n", true, nullptr},
        {"words-before.ps", header + "[xxxxxxxxxx\n/Creator (abc) /DOCINFO pdfmark\n", true,
         nullptr},
        // The second mark reads back through the first one to its "[".
        {"good-then-bad.ps",
         header + "[ /Creator (A) /DOCINFO pdfmark\n/Creator (B) /DOCINFO pdfmark\n", false, "B"},
        {"bad-then-good.ps",
         header + "/Creator (B) /DOCINFO \t pdfmark\n[ /Creator (A) /DOCINFO pdfmark\n", true,
         nullptr},
        {"two-bad.ps",
         header + ") /DOCINFO pdfmark\n( /DOCINFO pdfmark\n[ /Creator (C) /DOCINFO pdfmark\n", true,
         nullptr},
        {"crlf.ps", QByteArray(header).replace("\n", "\r\n") + "/Creator (x) /DOCINFO pdfmark\r\n",
         true, nullptr},
        {"no-header-end.eps", "%!PS-Adobe-3.0\n/Creator (x) /DOCINFO pdfmark\n", true, nullptr},
        {"dos.eps", dos, true, nullptr},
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
         "%!PS-Adobe-3.0 EPSF-3.0\n%%Creator: Writer 2\n%%EndComments\n/DOCINFO pdfmark\n", false,
         ""},
    };
    using std::chrono::steady_clock;
    for (const auto& c : cases) {
        const QFileInfo file = folder.write(QString::fromLatin1(c.name), c.bytes);
        // A document the reader loops on runs until the deadline, which may
        // be short; one it ends on has all the time a loaded machine needs.
        const auto deadline = steady_clock::now() +
                              (c.loops ? std::chrono::milliseconds(300) : std::chrono::seconds(60));
        bool ranOut = false;
        const QString tool = FileInfo::CreatorTool_mbs(file, deadline, &ranOut);
        EXPECT_EQ(ranOut, c.loops) << c.name;
        if (c.loops) {
            EXPECT_TRUE(tool.isEmpty()) << c.name;
            continue;
        }
        if (c.tool) {
            EXPECT_EQ(tool, QString::fromLatin1(c.tool)) << c.name;
        }
        EXPECT_EQ(tool, CreatorToolAskingAlways(file)) << c.name;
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

// A PDF whose packet is bytes of one kind.
QByteArray filledPacketPdf(char byte, qsizetype bytes) {
    return "%PDF-1.6\n%!PS-Adobe-3.0\n%%Creator: Adobe Illustrator(R) 24.0\n"
           "%%AI8_CreatorVersion: 24.0.0\n<?xpacket begin=\"\" id=\"W5M0MpCehiHzreSzNTczkc9d\"?>"
           "<x:xmpmeta xmlns:x=\"adobe:ns:meta/\">" +
           QByteArray(bytes, byte) + "</x:xmpmeta><?xpacket end=\"r\"?>\n";
}

// A packet of line feeds takes the toolkit about 200 bytes of memory a
// byte: it runs out of memory long before any deadline, and the reading
// takes the way of one that ran out of time; the next document is read as
// usual.
TEST_F(ToolkitReadingTest, AReadingThatRunsOutOfMemoryTakesTheWayOfATimeOut) {
    const QFileInfo lineFeeds =
        folder.write(QStringLiteral("line-feeds.pdf"), filledPacketPdf('\n', 8 * 1024 * 1024));
    bool ranOut = false;
    EXPECT_EQ(FileInfo::CreatorTool_mbs(
                  lineFeeds, std::chrono::steady_clock::now() + std::chrono::minutes(10), &ranOut),
              QString());
    EXPECT_TRUE(ranOut);

    const FileClassPtr record = FileInfo::GetInfoMinimum(lineFeeds, false);
    ASSERT_TRUE(record);
    EXPECT_TRUE(record->IsTimeOut);
    EXPECT_TRUE(record->Creator1.isEmpty());
    EXPECT_TRUE(record->AI8_CreatorVersion.isEmpty());
    EXPECT_TRUE(record->IsIllustratorFile);

    const QFileInfo small = folder.write(
        QStringLiteral("small.pdf"), "%PDF-1.6\n%!PS-Adobe-3.0\n%%AI8_CreatorVersion: 24.0.0\n" +
                                         packetText(QStringLiteral("Tool B")));
    const FileClassPtr after = FileInfo::GetInfoMinimum(small, true);
    ASSERT_TRUE(after);
    EXPECT_FALSE(after->IsTimeOut);
    EXPECT_EQ(after->AI8_CreatorVersion, QStringLiteral("24.0.0"));
    EXPECT_TRUE(alerts.messages.isEmpty());
}

// The looping reader with the time limit: the reading ends at the limit,
// as a reading that ran out of time, with nothing of the comments read.
TEST_F(ToolkitReadingTest, AReaderThatLoopsEndsAtTheTimeLimit) {
    Preferences::pTimeLimit = 1;
    const QFileInfo marks = folder.write(
        QStringLiteral("marks.eps"),
        "%!PS-Adobe-3.0 EPSF-3.0\n%%BoundingBox: 0 0 1 1\n%%Creator: Adobe Illustrator(R) 24.0\n"
        "%%AI8_CreatorVersion: 24.0.0\n%%EndComments\n" +
            QByteArray("/Creator (x) /DOCINFO pdfmark\n").repeated(40));
    const FileClassPtr record = FileInfo::GetInfoMinimum(marks, true);
    ASSERT_TRUE(record);
    EXPECT_TRUE(record->IsTimeOut);
    EXPECT_TRUE(record->XMP_CreatorTool.isEmpty());
    EXPECT_TRUE(record->Creator1.isEmpty());
    EXPECT_TRUE(alerts.messages.isEmpty());
}

// The XMP readers this process has started (its children running the
// bundle's reader).
QList<pid_t> readers() {
    return childProcesses(::getpid(), "xmp-reader");
}

// A reader that is stopped or has died: the question then runs out at its
// deadline (or at once), and the next one is answered by a new reader.
TEST_F(ToolkitReadingTest, AReaderThatStopsOrDiesIsReplaced) {
    const QFileInfo file = folder.write(QStringLiteral("packet.pdf"),
                                        "%PDF-1.6\n" + packetText(QStringLiteral("Tool A")));
    const int document =
        ::open(QFile::encodeName(file.filePath()).constData(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(document, 0);
    XmpReaderProcess reader(TAVI_BUNDLE_DIR "/Contents/MacOS/xmp-reader");
    const auto ask = [&](std::chrono::milliseconds within) {
        return reader.ask(document, "pdf", -1, true, std::chrono::steady_clock::now() + within);
    };
    const std::chrono::minutes ample(2);
    const QList<pid_t> before = readers();
    EXPECT_EQ(ask(ample).tool, "Tool A");
    QList<pid_t> started;
    for (const pid_t pid : readers())
        if (!before.contains(pid))
            started.append(pid);
    ASSERT_EQ(started.size(), 1);

    ASSERT_EQ(::kill(started.first(), SIGSTOP), 0);
    EXPECT_EQ(ask(std::chrono::milliseconds(200)).outcome, XmpReaderMessages::Outcome::RanOut);
    EXPECT_EQ(ask(ample).tool, "Tool A");

    for (const pid_t pid : readers())
        if (!before.contains(pid))
            ::kill(pid, SIGKILL);
    // Whether the reader's end is seen before the question or after, the
    // question is answered by a new one.
    const XmpReaderMessages::Answer afterDeath = ask(ample);
    EXPECT_TRUE(afterDeath.tool == "Tool A" ||
                afterDeath.outcome == XmpReaderMessages::Outcome::RanOut);
    EXPECT_EQ(ask(ample).tool, "Tool A");
    ::close(document);
}

} // namespace
