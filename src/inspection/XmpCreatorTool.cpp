#include <QFile>
#include <QTemporaryDir>

#include <alloca.h>
#include <array>
#include <cstring>
#include <optional>
#include <unistd.h>
#include <vector>

#include <exempi/xmp.h>
#include <exempi/xmpconsts.h>

#include "inspection/ByteScan.h"
#include "inspection/DocInfoLoops.h"
#include "inspection/FileChunks.h"
#include "inspection/FileInfo.h"
#include "inspection/PacketBlanks.h"
#include "inspection/WholeFileKind.h"
#include "inspection/XmpToolkit.h"
#include "platform/Alerts.h"

namespace FileInfo {

namespace {

// Exempi crashes when used before its one-time set-up.
bool ensureToolkit() {
    static const bool ready = xmp_init();
    return ready;
}

struct ToolkitFailure {};

// The toolkit's PostScript reader looks a byte or two past the data in its
// stack buffers (after a line's last character, at the end of a file), so
// what it finds could depend on what the previous reading left on the
// stack: a document could take the creator comment of another. Zeroing the
// stack it is about to use, before every opening, makes its answer depend
// on the document alone. It uses about 260 KiB; this clears four times that.
[[gnu::noinline]] void clearToolkitStack() {
    constexpr size_t kBytes = 1024 * 1024;
    auto* area = static_cast<char*>(alloca(kBytes));
    explicit_bzero(area, kBytes);
    asm volatile("" : : "r"(area) : "memory");
}

// One opening of the file by the toolkit; empty when it finds no creator
// tool. A failure the toolkit reports (as opposed to "no XMP here") throws
// ToolkitFailure.
QString readCreatorTool(const QByteArray& path, XmpOpenFileOptions options, bool* scannedPackets) {
    struct Handles {
        XmpFilePtr file = xmp_files_new();
        XmpPtr meta = nullptr;
        XmpStringPtr value = xmp_string_new();
        bool open = false;
        ~Handles() {
            if (open)
                xmp_files_close(file, XMP_CLOSE_NOOPTION);
            if (meta)
                xmp_free(meta);
            if (value)
                xmp_string_free(value);
            if (file)
                xmp_files_free(file);
        }
    } h;
    if (!h.file || !h.value)
        throw ToolkitFailure{};

    clearToolkitStack();
    h.open = xmp_files_open(h.file, path.constData(), options);
    if (!h.open) {
        // The toolkit answers a file it cannot open like one without XMP;
        // only a file that is really there and readable means "none found".
        if (xmp_get_error() != 0 || ::access(path.constData(), R_OK) != 0)
            throw ToolkitFailure{};
        return {};
    }
    XmpFileType format = XMP_FT_UNKNOWN;
    if (xmp_files_get_file_info(h.file, nullptr, nullptr, &format, nullptr))
        *scannedPackets = format == XMP_FT_UNKNOWN;

    h.meta = xmp_new_empty();
    if (!h.meta)
        throw ToolkitFailure{};
    if (!xmp_files_get_xmp(h.file, h.meta)) {
        if (xmp_get_error() != 0)
            throw ToolkitFailure{};
        return {};
    }
    uint32_t propertyOptions = 0;
    if (!xmp_get_property(h.meta, NS_XAP, "CreatorTool", h.value, &propertyOptions))
        return {};
    return ByteScan::ValidUtf8(xmp_string_cstr(h.value));
}

// What the toolkit can find in a document without a packet depends on its
// format: in a PDF (it has no handler for one) nothing at all; in a
// PostScript file the header comments, and "/DOCINFO" dictionaries anywhere,
// which its PostScript reader turns into a creator tool. Other formats keep
// their own metadata where only the toolkit knows to look.
constexpr std::string_view kPdfStart = "%PDF-";
constexpr std::string_view kPostScriptStart = "%!PS-Adobe-";
// A PostScript file is read by the toolkit from a copy of its start when
// its header comments end this far before the end: the reader's buffers,
// and every search of its that could go on past the header, stay inside.
constexpr qint64 kHeaderReach = 1024 * 1024;
constexpr qint64 kCopyMargin = 512 * 1024;
// Past the copy (and within this margin before its end), no "/DOCINFO" may
// occur, nor, where a bounding box is given "(atend)", what it is then
// looked for by.
constexpr qint64 kLateMargin = 256 * 1024;
constexpr std::string_view kDocInfo = "/DOCINFO";
constexpr std::string_view kAtEnd = "(atend)";
constexpr std::array<std::string_view, 2> kAtEndMarkers = {"%%Trailer", "%%BoundingBox"};

// Where the toolkit's PostScript reader stops reading header comments: at
// "%%EndComments" or at the first line that is not a comment ("%" and a
// printable character). -1 when that is not within head (less a margin for
// its look-ahead).
qint64 postScriptHeaderEnd(std::string_view head) {
    constexpr size_t kLookAhead = 64;
    size_t at = 0;
    while (at + kLookAhead < head.size()) {
        const std::string_view line = head.substr(at);
        const auto second = static_cast<unsigned char>(line[1]);
        if (line.starts_with("%%EndComments") || line[0] != '%' || second <= 32 || second > 126)
            return static_cast<qint64>(at);
        at += ByteScan::FindLineEnd(line);
        if (at >= head.size())
            return -1;
        if (head[at] == '\r' && at + 1 < head.size() && head[at + 1] == '\n')
            ++at;
        ++at;
    }
    return -1;
}

struct Survey {
    bool packet = false;     // a header with a trailer of its width after it
    bool lateMarker = false; // a late marker at or after lateFrom
    bool docInfo = false;    // "/DOCINFO" anywhere (not looked for past a packet, nor
                             // where the reading does not ask)
};

// One pass over the file. With docInfo it looks for "/DOCINFO" (only the
// toolkit's PostScript reader reads it). From lateFrom on (negative:
// nowhere) it looks for "/DOCINFO", and with atEnd also for kAtEndMarkers.
// A pass that reaches the end also learns the content test's answer for
// the whole file, which the kind step of the same reading then takes.
Survey survey(const QString& path, bool docInfo, qint64 lateFrom, bool atEnd) {
    Survey result;
    FileChunks chunks(path);
    const WholeFileKind::Identity identity = WholeFileKind::of(chunks.descriptor());
    ByteScan::KindMarkers kind;
    // Where the first header of each width (1, 2, 4) starts, or -1.
    std::array<qint64, 5> header = {-1, -1, -1, -1, -1};
    const auto keep = static_cast<qsizetype>(ByteScan::kPacketWordBytes) - 1;
    for (std::string_view piece = chunks.next(0); !piece.empty(); piece = chunks.next(keep)) {
        const qint64 base = chunks.pieceOffset();
        // Once a one-byte header is seen, only its trailer matters for that
        // width, and that is found faster as a plain string.
        unsigned widths = header[1] < 0 ? 1 | 2 | 4 : 2 | 4;
        for (size_t at = ByteScan::FindPacketCandidate(piece, 0, widths); at < piece.size();
             at = ByteScan::FindPacketCandidate(piece, at + 1, widths)) {
            for (const size_t width : {1u, 2u, 4u}) {
                if ((widths & width) == 0)
                    continue;
                const ByteScan::PacketWord word = ByteScan::PacketWordAt(piece, at, width);
                const qint64 offset = base + static_cast<qint64>(at);
                if (word == ByteScan::PacketWord::Header && header[width] < 0)
                    header[width] = offset;
                else if (word == ByteScan::PacketWord::Trailer && header[width] >= 0 &&
                         header[width] < offset)
                    result.packet = true;
            }
            if (result.packet)
                return result;
            widths = header[1] < 0 ? 1 | 2 | 4 : 2 | 4;
        }
        if (header[1] >= 0) {
            const auto from = static_cast<size_t>(std::max<qint64>(0, header[1] + 1 - base));
            if (from < piece.size() &&
                ByteScan::Find(piece.substr(from), ByteScan::kPacketTrailer) < piece.size() - from)
                return Survey{true, false, false};
        }
        // Where the late search covers the whole piece, its "/DOCINFO"
        // answer is the piece's too.
        bool lateCoversPiece = false;
        bool lateDocInfo = false;
        if (lateFrom >= 0 && !result.lateMarker &&
            base + static_cast<qint64>(piece.size()) > lateFrom) {
            const auto lateStart = static_cast<size_t>(std::max<qint64>(0, lateFrom - base));
            const std::string_view late = piece.substr(lateStart);
            lateCoversPiece = lateStart == 0;
            lateDocInfo = ByteScan::Find(late, kDocInfo) < late.size();
            result.lateMarker = lateDocInfo;
            for (const std::string_view marker : kAtEndMarkers)
                result.lateMarker =
                    result.lateMarker || (atEnd && ByteScan::Find(late, marker) < late.size());
        }
        if (docInfo && !result.docInfo)
            result.docInfo =
                lateCoversPiece ? lateDocInfo : ByteScan::Find(piece, kDocInfo) < piece.size();
        ByteScan::LookForKindMarkers(kind, piece);
    }
    WholeFileKind::remember(identity, ByteScan::KindOf(kind));
    return result;
}

// How the toolkit is to read a document so that it answers as it would
// reading the whole file, without reading what cannot change its answer.
struct Plan {
    bool ask = true;       // false: it would find nothing
    qint64 copyBytes = -1; // >= 0: read a copy of this many bytes from the start
    bool rescan = true;    // whether a second reading by packet scanning may find a packet
    // "/DOCINFO" marks to disarm in what it reads (DocInfoLoops), or
    // {DocInfoLoops::kTooMany}: then it is not asked.
    std::vector<qint64> disarm;
    // Packet bodies with bytes that its XML reading replaces one by one:
    // where they are many, it reads a copy that holds what it replaces
    // them with (PacketBlanks).
    std::vector<PacketBlanks::Body> blank;
};

// Whether the toolkit's cost for that many bytes to replace in the packets
// of a document of that size is worth a copy: each costs it microseconds,
// many in one tag cost quadratic time, a copy costs about a read of the file.
bool worthACopy(qint64 blanks, qint64 size) {
    constexpr qint64 kAlways = 4096;
    constexpr qint64 kFewest = 16;
    constexpr qint64 kBytesPerBlank = 4096;
    return blanks >= kAlways || (blanks >= kFewest && blanks * kBytesPerBlank >= size);
}

std::vector<qint64> loopingMarks(const QString& path) {
    FileChunks chunks(path);
    return DocInfoLoops::marksToDisarm(chunks);
}

Plan planReading(const QString& path) {
    Plan plan;
    FileChunks chunks(path);
    const QByteArray headBytes = chunks.readAt(0, kHeaderReach);
    const std::string_view head(headBytes.constData(), static_cast<size_t>(headBytes.size()));
    const bool pdf = head.starts_with(kPdfStart);
    const bool postScript = head.starts_with(kPostScriptStart);
    if (!pdf && !postScript) {
        // A DOS EPS file holds its PostScript further on.
        plan.disarm = loopingMarks(path);
        return plan;
    }
    qint64 copyBytes = -1;
    bool atEnd = false;
    if (postScript) {
        const qint64 end = postScriptHeaderEnd(head);
        const qint64 size = QFileInfo(path).size();
        if (end >= 0 && end + kCopyMargin < size) {
            copyBytes = end + kCopyMargin;
            atEnd = ByteScan::Find(head.substr(0, static_cast<size_t>(end)), kAtEnd) <
                    static_cast<size_t>(end);
        }
    }
    const Survey found =
        survey(path, postScript, copyBytes >= 0 ? copyBytes - kLateMargin : -1, atEnd);
    if (postScript && (found.packet || found.docInfo))
        plan.disarm = loopingMarks(path);
    if (found.packet) {
        // A PDF is read by the toolkit's packet scanner alone, which hands
        // each packet to its XML reading (a PostScript file's reader also
        // reads comments and marks that the packets may hold).
        if (pdf) {
            FileChunks packets(path);
            PacketBlanks::Found blanks = PacketBlanks::bodies(packets);
            if (worthACopy(blanks.blanks, packets.size()))
                plan.blank = std::move(blanks.bodies);
        }
        return plan;
    }
    plan.rescan = false;
    if (pdf)
        plan.ask = false;
    else if (!found.lateMarker)
        plan.copyBytes = copyBytes;
    return plan;
}

// A copy of the document's first bytes (negative: all of them), under the
// document's own file name ending, which the toolkit chooses its reader by;
// the first byte of each "pdfmark" at the offsets in disarm is written "P",
// and the packet bodies in blank are written as the toolkit reads them
// (PacketBlanks::rewrite).
class StartCopy {
public:
    StartCopy(const QFileInfo& file, qint64 bytes, const std::vector<qint64>& disarm,
              const std::vector<PacketBlanks::Body>& blank = {}) {
        const QString suffix = file.suffix();
        m_path = m_dir.filePath(suffix.isEmpty() ? QStringLiteral("document")
                                                 : QStringLiteral("document.") + suffix);
        QFile out(m_path);
        if (!m_dir.isValid() || !out.open(QIODevice::WriteOnly))
            throw ToolkitFailure{};
        FileChunks chunks(file.filePath(), bytes);
        auto mark = disarm.begin();
        qint64 done = 0;
        for (std::string_view piece = chunks.next(); !piece.empty(); piece = chunks.next()) {
            const qint64 base = chunks.pieceOffset();
            // The packets are rewritten in a PDF only, the marks disarmed in
            // PostScript only: the offsets of either are the document's.
            QByteArray part = blank.empty()
                                  ? QByteArray(piece.data(), static_cast<qsizetype>(piece.size()))
                                  : PacketBlanks::rewrite(piece, base, chunks, blank, done);
            for (; mark != disarm.end() && *mark < base + part.size(); ++mark) {
                if (*mark >= base)
                    part[*mark - base] = 'P';
            }
            if (out.write(part) != part.size())
                throw ToolkitFailure{};
        }
        if (!out.flush())
            throw ToolkitFailure{};
    }
    const QString& path() const { return m_path; }

private:
    QTemporaryDir m_dir;
    QString m_path;
};

// The toolkit's reading of path. It has no handler for PDF (nor for .ai
// files, which are PDF inside): those it only finds by scanning for XMP
// packets. A format it does know may keep its XMP where its handler does not
// look, so such a file is read a second time by packet scanning, where that
// may find a packet.
QString askToolkit(const QByteArray& path, bool rescan) {
    if (!ensureToolkit())
        throw ToolkitFailure{};
    bool scannedPackets = false;
    QString tool = readCreatorTool(path, XMP_OPEN_READ, &scannedPackets);
    if (tool.isEmpty() && !scannedPackets && rescan)
        tool = readCreatorTool(
            path, static_cast<XmpOpenFileOptions>(XMP_OPEN_READ | XMP_OPEN_USEPACKETSCANNING),
            &scannedPackets);
    return tool;
}

QString reportFailure() {
    Alerts::instance().messageBox(QStringLiteral("error: CreatorTool_mbs"));
    return {};
}

} // namespace

QString CreatorToolAskingAlways(const QFileInfo& file) {
    try {
        return askToolkit(QFile::encodeName(file.filePath()), true);
    } catch (const ToolkitFailure&) {
        return reportFailure();
    }
}

QString CreatorTool_mbs(const QFileInfo& file) {
    try {
        Plan plan;
        try {
            plan = planReading(file.filePath());
        } catch (const InspectionError&) {
            // The toolkit itself reports what it cannot read.
        }
        if (!plan.ask)
            return {};
        std::optional<StartCopy> copy;
        if (!plan.disarm.empty()) {
            // The toolkit would never end on the document as it is: it reads
            // a copy with those marks disarmed, or nothing at all.
            if (plan.disarm.front() == DocInfoLoops::kTooMany)
                return {};
            try {
                copy.emplace(file, plan.copyBytes, plan.disarm);
            } catch (const ToolkitFailure&) {
                return {};
            } catch (const InspectionError&) {
                return {};
            }
        } else if (plan.copyBytes >= 0 || !plan.blank.empty()) {
            try {
                copy.emplace(file, plan.copyBytes, plan.disarm, plan.blank);
            } catch (const ToolkitFailure&) {
                // No room for the copy: the toolkit reads the whole file.
            } catch (const InspectionError&) {
            }
        }
        return askToolkit(QFile::encodeName(copy ? copy->path() : file.filePath()), plan.rescan);
    } catch (const ToolkitFailure&) {
        return reportFailure();
    }
}

} // namespace FileInfo
