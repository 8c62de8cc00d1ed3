#include <QFile>

#include <array>
#include <optional>

#include "inspection/ByteScan.h"
#include "inspection/FileChunks.h"
#include "inspection/FileInfo.h"
#include "inspection/OpenDocument.h"
#include "inspection/WholeFileKind.h"
#include "outside/OutsideFile.h"
#include "platform/Alerts.h"
#include "platform/XmpToolkit.h"
#include "support/Globals.h"
#include "texts/Localized.h"

namespace FileInfo {

namespace {

// What the toolkit can find in a document without a packet depends on its
// format: in a PDF (it has no handler for one) nothing at all; in a
// PostScript file the header comments, and "/DOCINFO" dictionaries anywhere,
// which its PostScript reader turns into a creator tool. Other formats keep
// their own metadata where only the toolkit knows to look.
constexpr std::string_view kPdfStart = "%PDF-";
constexpr std::string_view kPostScriptStart = "%!PS-Adobe-";
// Of a PostScript file without a packet the toolkit reads only the start (a
// copy in its reader's memory) when the header comments end this far before
// the end: its PostScript reader goes over a whole file twice, byte by byte,
// and its buffers, and every search of its that could go on past the header,
// stay inside the start.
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
};

// One pass over the file. From lateFrom on (negative: nowhere) it looks for
// "/DOCINFO" (which only the toolkit's PostScript reader reads), and with
// atEnd also for kAtEndMarkers.
// A pass that reaches the end also learns the content test's answer for
// the whole file, which the kind step of the same reading then takes.
Survey survey(const QString& path, qint64 lateFrom, bool atEnd) {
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
                return Survey{true, false};
        }
        if (lateFrom >= 0 && !result.lateMarker &&
            base + static_cast<qint64>(piece.size()) > lateFrom) {
            const auto lateStart = static_cast<size_t>(std::max<qint64>(0, lateFrom - base));
            const std::string_view late = piece.substr(lateStart);
            result.lateMarker = ByteScan::Find(late, kDocInfo) < late.size();
            for (const std::string_view marker : kAtEndMarkers)
                result.lateMarker =
                    result.lateMarker || (atEnd && ByteScan::Find(late, marker) < late.size());
        }
        ByteScan::LookForKindMarkers(kind, piece);
    }
    WholeFileKind::remember(identity, ByteScan::KindOf(kind));
    return result;
}

// How the toolkit is to read a document so that it answers as it would
// reading the whole file, without reading what cannot change its answer.
struct Plan {
    bool ask = true;        // false: it would find nothing
    qint64 startBytes = -1; // >= 0: it reads only this many bytes from the start
    bool rescan = true;     // whether a second reading by packet scanning may find a packet
};

Plan planReading(const QString& path) {
    Plan plan;
    FileChunks chunks(path);
    const QByteArray headBytes = chunks.readAt(0, kHeaderReach);
    const std::string_view head(headBytes.constData(), static_cast<size_t>(headBytes.size()));
    const bool pdf = head.starts_with(kPdfStart);
    const bool postScript = head.starts_with(kPostScriptStart);
    // Anything else (a DOS EPS file holds its PostScript further on) is read
    // whole.
    if (!pdf && !postScript)
        return plan;
    qint64 startBytes = -1;
    bool atEnd = false;
    if (postScript) {
        const qint64 end = postScriptHeaderEnd(head);
        if (end >= 0 && end + kCopyMargin < chunks.size()) {
            startBytes = end + kCopyMargin;
            atEnd = ByteScan::Find(head.substr(0, static_cast<size_t>(end)), kAtEnd) <
                    static_cast<size_t>(end);
        }
    }
    const Survey found = survey(path, startBytes >= 0 ? startBytes - kLateMargin : -1, atEnd);
    if (found.packet)
        return plan;
    plan.rescan = false;
    if (pdf)
        plan.ask = false;
    else if (!found.lateMarker)
        plan.startBytes = startBytes;
    return plan;
}

QString reportFailure() {
    Alerts::instance().messageBox(QStringLiteral("error: CreatorTool_mbs"));
    return {};
}

// The reader itself out of service is the program's trouble, not the
// document's: said once a run, and every document is read on without it.
QString reportReaderOutOfService(XmpReaderMessages::Outcome why) {
    static bool told = false;
    if (!told) {
        told = true;
        const QString message = why == XmpReaderMessages::Outcome::Nonsense
                                    ? Localized::kAlert_XmpReaderNonsense()
                                    : Localized::kAlert_XmpReaderNotStarted();
        Globals::ShowAlertModalOK(message.arg(XmpToolkit::instance().program()),
                                  Localized::kAlert_XmpReaderExplanation());
    }
    return {};
}

} // namespace

QString CreatorTool_mbs(const QFileInfo& file) {
    return CreatorTool_mbs(file, std::chrono::steady_clock::now() + kToolkitWithoutTimeLimit,
                           nullptr);
}

QString CreatorTool_mbs(const QFileInfo& file, std::chrono::steady_clock::time_point deadline,
                        bool* ranOut) {
    if (ranOut)
        *ranOut = false;
    Plan plan;
    try {
        plan = planReading(file.filePath());
    } catch (const InspectionError&) {
        // The toolkit itself reports what it cannot read.
    }
    if (!plan.ask)
        return {};
    // The toolkit reads the document the reading has open, or else one
    // opened here the way every outside file is.
    std::optional<OutsideFile> own;
    int descriptor = -1;
    if (const OpenDocument* open = OpenDocument::find(file.filePath())) {
        descriptor = open->descriptor();
    } else {
        own.emplace(QFile::encodeName(file.filePath()).toStdString());
        descriptor = own->descriptor();
    }
    if (descriptor < 0)
        return reportFailure();

    XmpToolkit::Question question;
    question.document = descriptor;
    question.suffix = file.suffix();
    question.startBytes = plan.startBytes;
    question.rescan = plan.rescan;
    question.deadline = deadline;
    const XmpReaderMessages::Answer answer = XmpToolkit::instance().ask(question);
    switch (answer.outcome) {
    case XmpReaderMessages::Outcome::Found:
        return ByteScan::ValidUtf8(answer.tool);
    case XmpReaderMessages::Outcome::None:
        return {};
    case XmpReaderMessages::Outcome::RanOut:
        if (ranOut)
            *ranOut = true;
        return {};
    case XmpReaderMessages::Outcome::NotStarted:
    case XmpReaderMessages::Outcome::Nonsense:
        return reportReaderOutOfService(answer.outcome);
    case XmpReaderMessages::Outcome::Failed:
        break;
    }
    return reportFailure();
}

} // namespace FileInfo
