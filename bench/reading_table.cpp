// The reading-speed table: each file shape read by the program's document
// reading, paired in the same iterations with a plain read of the same file
// (a read loop in this process; the file stays in the page cache), so that
// every row is a ratio measured under the same load. Each row has its bound
// (the x_read_bound counter); bench/reading_table.py runs this and prints the
// table with the verdicts.
//
// Rows:
// - EPS and PDF without XMP, 1 GiB, their versions in the first lines;
// - lines that begin with "%%": 200 MiB of "%%" lines, of 70-byte "%%"
//   lines, and of 70-byte near misses of a creator comment, the versions at
//   the very end so that every byte is scanned;
// - false packet starts ("<?xpacket begin=" without an end), 1 GiB, named
//   .ai, .eps and .pdf;
// - a 16 MiB PDF whose packet is full of NUL bytes, and one full of bytes
//   0xFF (the toolkit reads a copy that holds what it reads them as), and a
//   1 MiB PDF whose packet is full of line feeds (the toolkit parses it;
//   not bounded, see README.md beside this file);
// - documents in a batch: 1,000 small documents against 1;
// - documents with XMP packets in a batch: 1,000 Illustrator-shaped PDF and
//   EPS documents whose packet gives the creator tool as an attribute, which
//   the byte scan does not read, so that the XMP toolkit is asked for each.
// Files are written into a temporary folder when their row first runs and
// removed when the next row needs its own: at most one large file at a time.
#include <QByteArray>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <fcntl.h>
#include <functional>
#include <unistd.h>
#include <vector>

#include "BundleXmpReader.h"
#include "PlainRead.h"
#include "RandomBytes.h"
#include "inspection/FileInfo.h"
#include "mock/SettingsDefaults.h"
#include "settings/Preferences.h"

namespace {

constexpr qint64 kMiB = 1024 * 1024;
constexpr qint64 kGiB = 1024 * kMiB;

QTemporaryDir& scratchDir() {
    static QTemporaryDir dir;
    if (!dir.isValid())
        std::abort();
    return dir;
}

// The file of that name, written by writer unless it is the current one.
QFileInfo scratchFile(const QString& name, const std::function<void(QFile&)>& writer) {
    static QString current;
    const QString path = scratchDir().filePath(name);
    if (current != path) {
        if (!current.isEmpty())
            QFile::remove(current);
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            std::abort();
        writer(file);
        current = path;
    }
    return QFileInfo(path);
}

const QByteArray kVersions = "%%Creator: Adobe Illustrator(R) 24.0\n%%AI8_CreatorVersion: 25.3.1\n";

QByteArray drawingLines(qsizetype bytes, const QByteArray& lead, int lineBytes) {
    const QByteArray text = "1 0 0 1 100 200 cm 0.5 0.5 0.5 rg 10 10 m 20 20 l 30 10 l h f 0 0 m S"
                            " 1 0 0 1 100 200 cm";
    const QByteArray line = lead + text.left(lineBytes - lead.size()) + "\n";
    QByteArray block;
    while (block.size() < bytes)
        block += line;
    return block;
}

void writeRepeated(QFile& file, const QByteArray& block, qint64 total) {
    for (qint64 written = 0; written < total; written += block.size())
        file.write(block);
}

// One row: the reading against a plain read, alternately, every iteration.
// check tells whether the record is the expected one.
void pairRow(benchmark::State& state, const QFileInfo& file, double bound,
             const std::function<bool(const FileClass&)>& check) {
    SettingsDefaults::restore();
    Preferences::pTimeLimit = 3;
    double reading = 0;
    double read = 0;
    for (auto _ : state) {
        read += plainReadSeconds(QFile::encodeName(file.filePath()));
        FileClassPtr record;
        const double seconds = secondsOf([&] { record = FileInfo::GetInfoMinimum(file, true); });
        if (!record || !check(*record)) {
            const QString what =
                record ? QStringLiteral("unexpected record: tool \"%1\", created \"%2\", saved "
                                        "\"%3\", time-out %4")
                             .arg(record->XMP_CreatorTool, record->Determine_Created,
                                  record->Determine_Saved)
                             .arg(record->IsTimeOut)
                       : QStringLiteral("no record");
            state.SkipWithError(what.toUtf8().constData());
            break;
        }
        state.SetIterationTime(seconds);
        reading += seconds;
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * file.size());
    state.counters["read_ms"] = read * 1000 / static_cast<double>(state.iterations());
    state.counters["x_read"] = reading / read;
    state.counters["x_read_bound"] = bound;
}

// The created version read (an EPS, with the EPS option on by default,
// stops there).
bool hasCreated(const FileClass& r) {
    return !r.IsTimeOut && r.Determine_Created == QLatin1StringView("25.3.1");
}

bool hasVersions(const FileClass& r) {
    return !r.IsTimeOut && r.Determine_Created == QLatin1StringView("25.3.1") &&
           r.Determine_Saved == QLatin1StringView("24.0");
}

void BM_EpsWithoutXmp(benchmark::State& state) {
    const QFileInfo file = scratchFile(QStringLiteral("versions-first.eps"), [](QFile& f) {
        f.write("%!PS-Adobe-3.0 EPSF-3.0\n%%BoundingBox: 0 0 612 792\n" + kVersions +
                "%%Creator: Adobe Illustrator(R) 24.0\n%%EndComments\n");
        writeRepeated(f, drawingLines(kMiB, "", 70), kGiB);
    });
    // The EPS option (on by default) ends the scan once both comments are read.
    pairRow(state, file, 2.5, [](const FileClass& r) {
        return !r.IsTimeOut && r.Determine_Created == QLatin1StringView("25.3.1") &&
               r.XMP_CreatorTool == QLatin1StringView("Adobe Illustrator(R) 24.0");
    });
}

void BM_PdfWithoutXmp(benchmark::State& state) {
    const QFileInfo file = scratchFile(QStringLiteral("no-xmp.pdf"), [](QFile& f) {
        // Compressed-looking streams after an Illustrator PDF's comments.
        f.write("%PDF-1.6\n%!PS-Adobe-3.0\n" + kVersions);
        QByteArray block(kMiB, Qt::Uninitialized);
        quint64 seed = 0x9E3779B97F4A7C15ull;
        for (int i = 0; i * kMiB < kGiB; ++i) {
            FillRandom(block, seed);
            f.write(QByteArray::number(i) + " 0 obj\n<< /Length 1048576 >>\nstream\n");
            f.write(block);
            f.write("\nendstream\nendobj\n");
        }
    });
    pairRow(state, file, 2.5,
            [](const FileClass& r) { return hasVersions(r) && r.XMP_CreatorTool.isEmpty(); });
}

// 200 MiB of lines of one shape in a .ai, the versions at the end.
void BM_CommentLines(benchmark::State& state, const char* lead, int lineBytes) {
    const QString name = QStringLiteral("lines-%1-%2.ai")
                             .arg(QString::fromLatin1(QByteArray(lead).toHex()))
                             .arg(lineBytes);
    const QFileInfo file = scratchFile(name, [&](QFile& f) {
        writeRepeated(f, drawingLines(kMiB, lead, lineBytes), 200 * kMiB);
        f.write(kVersions);
    });
    pairRow(state, file, 2.0, hasVersions);
}

// 1 GiB of false packet starts (a header without an end). The versions
// stand at the start, where the toolkit's PostScript reader and the comment
// scan find them, or (.ai, which the toolkit never reads) at the end, so
// that the comment scan goes over every line.
void BM_FalseStarts(benchmark::State& state, const char* suffix) {
    const bool ai = QLatin1StringView(suffix) == QLatin1StringView("ai");
    const QFileInfo file = scratchFile(
        QStringLiteral("false-starts.%1").arg(QLatin1StringView(suffix)), [&](QFile& f) {
            f.write("%!PS-Adobe-3.0 EPSF-3.0\n%%BoundingBox: 0 0 612 792\n");
            if (!ai)
                f.write(kVersions + "%%Creator: Adobe Illustrator(R) 24.0\n");
            QByteArray block;
            while (block.size() < kMiB)
                block += "<?xpacket begin=\"\xef\xbb\xbf\" id=\"W5M0MpCehiHzreSzNTczkc9d\"?>\n";
            writeRepeated(f, block, kGiB);
            if (ai)
                f.write(kVersions);
        });
    pairRow(state, file, 10.0, hasCreated);
}

// A real packet whose body is count MiB of one byte: the toolkit parses it.
void BM_FilledPacket(benchmark::State& state, char byte, int count, double bound) {
    const QFileInfo file = scratchFile(
        QStringLiteral("filled-packet-%1-%2.pdf").arg(int(byte)).arg(count), [&](QFile& f) {
            f.write("%PDF-1.6\n<?xpacket begin=\"\xef\xbb\xbf\" id=\"W5M0MpCehiHzreSzNTczkc9d\"?>\n"
                    "<x:xmpmeta xmlns:x=\"adobe:ns:meta/\">");
            writeRepeated(f, QByteArray(kMiB, byte), count * kMiB);
            f.write("</x:xmpmeta>\n<?xpacket end=\"r\"?>\n");
        });
    pairRow(state, file, bound, [](const FileClass& r) { return !r.IsIllustratorFile; });
}

// Reading n small .ai documents, against reading one: the cost of each
// further document.
void BM_Batch(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    static const std::vector<QFileInfo> documents = [] {
        std::vector<QFileInfo> made;
        for (int i = 0; i < 1000; ++i) {
            const QString path = scratchDir().filePath(QStringLiteral("small-%1.ai").arg(i));
            QFile f(path);
            if (!f.open(QIODevice::WriteOnly))
                std::abort();
            f.write("%!PS-Adobe-3.0\n" + kVersions + drawingLines(20'000, "", 70));
            made.emplace_back(path);
        }
        return made;
    }();
    SettingsDefaults::restore();
    double seconds = 0;
    for (auto _ : state) {
        seconds += secondsOf([&] {
            for (int i = 0; i < count; ++i) {
                const FileClassPtr record =
                    FileInfo::GetInfoMinimum(documents[static_cast<size_t>(i)], true);
                if (!record || !hasCreated(*record))
                    state.SkipWithError("unexpected record");
            }
        });
    }
    state.counters["batch_ms"] = seconds * 1000 / static_cast<double>(state.iterations());
}

// An Illustrator-shaped document: its header comments, an XMP packet that
// gives the creator tool as an attribute (the byte scan reads only the
// element form), and some drawing; a PDF when pdf, else an EPS.
QByteArray packetDocument(bool pdf, int i) {
    const QByteArray packet =
        "<?xpacket begin=\"\xef\xbb\xbf\" id=\"W5M0MpCehiHzreSzNTczkc9d\"?>\n"
        "<x:xmpmeta xmlns:x=\"adobe:ns:meta/\"><rdf:RDF "
        "xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\">\n"
        "<rdf:Description rdf:about=\"\" xmlns:xmp=\"http://ns.adobe.com/xap/1.0/\" "
        "xmlns:dc=\"http://purl.org/dc/elements/1.1/\" "
        "xmp:CreatorTool=\"Adobe Illustrator 25.3 (Macintosh)\" "
        "xmp:CreateDate=\"2024-05-01T10:00:00+09:00\" dc:format=\"application/pdf\">\n"
        "<dc:title><rdf:Alt><rdf:li xml:lang=\"x-default\">Drawing " +
        QByteArray::number(i) +
        "</rdf:li></rdf:Alt></dc:title>\n</rdf:Description>\n</rdf:RDF></x:xmpmeta>\n" +
        QByteArray(2048, ' ') + "\n<?xpacket end=\"w\"?>\n";
    if (pdf)
        return "%PDF-1.6\n%\xe2\xe3\xcf\xd3\n1 0 obj\n<< /Type /Metadata /Subtype /XML "
               "/Length 2600 >>\nstream\n" +
               packet + "endstream\nendobj\n%!PS-Adobe-3.0\n" + kVersions +
               drawingLines(20'000, "", 70) + "%%EOF\n";
    return "%!PS-Adobe-3.1 EPSF-3.0\n%%BoundingBox: 0 0 612 792\n" + kVersions +
           "%%Creator: Adobe Illustrator(R) 24.0\n%%EndComments\n%%BeginMetadata\n" + packet +
           "%%EndMetadata\n" + drawingLines(20'000, "", 70) + "%%EOF\n";
}

// Reading n documents with packets, against reading one: the cost of each
// further document. Named .ai (as Illustrator saves them) they are read
// without the toolkit; as PDF and EPS files the toolkit reads each.
void BM_PacketBatch(benchmark::State& state, bool ai) {
    const int count = static_cast<int>(state.range(0));
    static std::vector<QFileInfo> named[2];
    std::vector<QFileInfo>& documents = named[ai ? 1 : 0];
    for (int i = static_cast<int>(documents.size()); i < 1000; ++i) {
        const bool pdf = ai || i % 2 == 0;
        const QString path = scratchDir().filePath(QStringLiteral("packet-%1.%2")
                                                       .arg(i)
                                                       .arg(ai    ? QStringLiteral("ai")
                                                            : pdf ? QStringLiteral("pdf")
                                                                  : QStringLiteral("eps")));
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly))
            std::abort();
        f.write(packetDocument(pdf, i));
        documents.emplace_back(path);
    }
    SettingsDefaults::restore();
    double seconds = 0;
    for (auto _ : state) {
        seconds += secondsOf([&] {
            for (int i = 0; i < count; ++i) {
                const FileClassPtr record =
                    FileInfo::GetInfoMinimum(documents[static_cast<size_t>(i)], true);
                if (!record || !hasCreated(*record) ||
                    record->XMP_CreatorTool.startsWith(QLatin1StringView("Adobe Illustrator")) ==
                        ai)
                    state.SkipWithError(("unexpected record: " + record->XMP_CreatorTool + " " +
                                         record->Determine_Created)
                                            .toUtf8()
                                            .constData());
            }
        });
    }
    state.counters["batch_ms"] = seconds * 1000 / static_cast<double>(state.iterations());
}

void registerAll() {
    const auto paired = [](benchmark::internal::Benchmark* b) {
        b->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(2.0);
    };
    paired(benchmark::RegisterBenchmark("EPS without XMP, 1 GiB", BM_EpsWithoutXmp));
    paired(benchmark::RegisterBenchmark("PDF without XMP, 1 GiB", BM_PdfWithoutXmp));
    paired(benchmark::RegisterBenchmark("%% lines of 3 bytes, 200 MiB", BM_CommentLines, "%%", 2));
    paired(
        benchmark::RegisterBenchmark("%% lines of 71 bytes, 200 MiB", BM_CommentLines, "%%", 70));
    paired(benchmark::RegisterBenchmark("near misses (%%Creato...), 200 MiB", BM_CommentLines,
                                        "%%Creato", 70));
    for (const char* suffix : {"ai", "eps", "pdf"}) {
        const std::string name = std::string("false packet starts .") + suffix + ", 1 GiB";
        paired(benchmark::RegisterBenchmark(name.c_str(), BM_FalseStarts, suffix));
    }
    paired(benchmark::RegisterBenchmark("packet of NUL bytes .pdf, 16 MiB", BM_FilledPacket, '\0',
                                        16, 10.0));
    paired(benchmark::RegisterBenchmark("packet of bytes 0xFF (not UTF-8) .pdf, 16 MiB",
                                        BM_FilledPacket, '\xff', 16, 10.0));
    paired(benchmark::RegisterBenchmark("packet of line feeds .pdf, 1 MiB", BM_FilledPacket, '\n',
                                        1, 0.0));
    for (const int n : {1, 1000})
        benchmark::RegisterBenchmark("documents in a batch", BM_Batch)
            ->Arg(n)
            ->Unit(benchmark::kMillisecond);
    for (const int n : {1, 1000}) {
        benchmark::RegisterBenchmark("documents with XMP packets in a batch", BM_PacketBatch, false)
            ->Arg(n)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(".ai documents with XMP packets in a batch", BM_PacketBatch,
                                     true)
            ->Arg(n)
            ->Unit(benchmark::kMillisecond);
    }
}

[[maybe_unused]] const bool kRegistered = (registerAll(), true);

} // namespace
