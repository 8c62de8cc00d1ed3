// Reading speed of the document inspection on large generated documents,
// beside a plain sequential read of the same file (what `cat FILE >
// /dev/null` costs). The files are written once into a temporary folder at
// start and stay in the page cache.
#include <QByteArray>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>
#include <vector>

#include "RandomBytes.h"
#include "BundleXmpReader.h"
#include "inspection/FileInfo.h"
#include "mock/SettingsDefaults.h"
#include "settings/Preferences.h"

namespace {

constexpr qint64 kMiB = 1024 * 1024;

// Wraps tool in the xmp:CreatorTool element of a complete packet, so a file written with it
// carries a creator tool that the toolkit can find.
QByteArray xmpPacket(const char* tool) {
    return QByteArray("<?xpacket begin=\"\xef\xbb\xbf\" id=\"W5M0MpCehiHzreSzNTczkc9d\"?>\n"
                      "<x:xmpmeta xmlns:x=\"adobe:ns:meta/\"><rdf:RDF "
                      "xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\">"
                      "<rdf:Description rdf:about=\"\" xmlns:xmp=\"http://ns.adobe.com/xap/1.0/\">"
                      "<xmp:CreatorTool>") +
           tool +
           "</xmp:CreatorTool></rdf:Description></rdf:RDF></x:xmpmeta>\n<?xpacket end=\"r\"?>\n";
}

// All files are written once in the constructor and only read afterwards. Each one holds about 200
// MB, except the last at about 5 MB.
class Corpus {
public:
    Corpus() {
        if (!m_dir.isValid())
            std::abort();
        // A fixed seed, so every run writes the same bytes. The state carries over from the PDF to
        // the last file, so that file continues the same sequence.
        quint64 state = 0x9E3779B97F4A7C15ull;
        QByteArray block(kMiB, Qt::Uninitialized);

        // A PDF without any marker: every creator-tool scan, the toolkit and
        // the whole-file content test run.
        write(QStringLiteral("nomarker.pdf"), [&](QFile& f) {
            f.write("%PDF-1.7\n");
            // 200 objects, each holding 1 MiB of random bytes, give about 200 MB with the object
            // headers.
            for (int i = 0; i < 200; ++i) {
                FillRandom(block, state);
                f.write(QByteArray::number(i) +
                        " 0 obj\n<< /Length 1048576 /Filter /FlateDecode >>\nstream\n");
                f.write(block);
                f.write("\nendstream\nendobj\n");
            }
        });

        // PostScript drawing lines with the creator comments at the end.
        QByteArray drawing;
        // Whole 70-byte lines are added until the block reaches kMiB - 80 = 1,048,496 bytes. That
        // takes 14,979 lines, or 1,048,530 bytes, just over 1 MiB.
        while (drawing.size() < kMiB - 80)
            drawing += "1 0 0 1 100 200 cm 0.5 0.5 0.5 rg 10 10 m 20 20 l 30 10 l h f 0 0 m S\n";
        // Two Creator lines with different versions, and the AI8 line between them, so the scan
        // meets more than one candidate at the very end.
        const QByteArray tail =
            "%%Creator: Adobe Illustrator(R) 24.0\n%%AI8_CreatorVersion: 25.3.1\n"
            "%%Creator: Adobe Illustrator(R) 17.0\n%%EOF\n";
        // The writers capture drawing and tail by reference. This holds only because write calls
        // each writer at once, while the constructor's locals still exist.
        const auto eps = [&](bool withPacket) {
            return [&, withPacket](QFile& f) {
                f.write("%!PS-Adobe-3.0 EPSF-3.0\n%%BoundingBox: 0 0 612 792\n");
                if (withPacket)
                    f.write(xmpPacket("Adobe Illustrator 25.3 (Macintosh)"));
                for (int i = 0; i < 200; ++i)
                    f.write(drawing);
                f.write(tail);
            };
        };
        // Illustrator EPS files carry their XMP packet near the start.
        write(QStringLiteral("comments-at-end.eps"), eps(true));
        // Worst case: no XMP at all, so the toolkit reads the whole file too.
        write(QStringLiteral("comments-at-end-noxmp.eps"), eps(false));
        // The same lines named .ai: nothing but the line scan over 200 MB.
        write(QStringLiteral("comments-at-end.ai"), eps(false));

        // One comment line of 200 MB: memory must stay flat.
        write(QStringLiteral("one-line.ai"), [&](QFile& f) {
            // No line end for 200 MiB, so a scan that keeps the current line whole would grow with
            // it.
            f.write("%%Creator: ");
            const QByteArray letters(kMiB, 'a');
            for (int i = 0; i < 200; ++i)
                f.write(letters);
            f.write(" 24.0\n");
        });

        // The markers sit in the first lines, followed by 5 MiB of random bytes, so a reading that
        // stops once it has them touches little of the file.
        write(QStringLiteral("markers-near-start.ai"), [&](QFile& f) {
            f.write("%PDF-1.6\n%!PS-Adobe-3.0\n%%Creator: Adobe Illustrator(R) 24.0\n"
                    "%%AI8_CreatorVersion: 25.3.1\n");
            for (int i = 0; i < 5; ++i) {
                FillRandom(block, state);
                f.write(block);
            }
        });
    }

    // Builds only the path; it neither writes nor checks the file.
    QFileInfo file(const char* name) const {
        return QFileInfo(m_dir.filePath(QString::fromLatin1(name)));
    }

private:
    // Aborts when the file cannot be opened. The file is closed when f goes out of scope after the
    // writer returns.
    template <class Writer> void write(const QString& name, Writer writer) {
        QFile f(m_dir.filePath(name));
        if (!f.open(QIODevice::WriteOnly))
            std::abort();
        writer(f);
    }

    QTemporaryDir m_dir;
};

// A function-local static, built on first use. Each benchmark calls it before its timed loop, so
// writing the files is never timed.
const Corpus& corpus() {
    static const Corpus instance;
    return instance;
}

// Bytes processed counts the whole file once per iteration. ru_maxrss is given in KiB on Linux,
// hence the division by 1024. It is the process's peak so far, so it never falls from one
// benchmark to the next.
void reportFile(benchmark::State& state, const QFileInfo& file) {
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * file.size());
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    state.counters["peakRSS_MB"] = static_cast<double>(usage.ru_maxrss) / 1024.0;
}

// What `cat FILE > /dev/null` does: read the file front to back.
void BM_SequentialRead(benchmark::State& state, const char* name) {
    const QFileInfo file = corpus().file(name);
    const QByteArray path = QFile::encodeName(file.filePath());
    std::vector<char> buffer(128 * 1024);
    for (auto _ : state) {
        const int fd = ::open(path.constData(), O_RDONLY);
        while (::read(fd, buffer.data(), buffer.size()) > 0) {
        }
        ::close(fd);
    }
    reportFile(state, file);
}

void BM_CatCommand(benchmark::State& state, const char* name) {
    const QFileInfo file = corpus().file(name);
    // The path is put in single quotes for the shell. Any non-zero exit of the command ends the
    // benchmark with an error.
    const QByteArray command = "cat '" + QFile::encodeName(file.filePath()) + "' > /dev/null";
    for (auto _ : state) {
        if (std::system(command.constData()) != 0)
            state.SkipWithError("cat failed");
    }
    reportFile(state, file);
}

void BM_GetInfoMinimum(benchmark::State& state, const char* name, bool useTimeLimit) {
    // The time limit is set after the defaults are restored, so the restore cannot overwrite it.
    SettingsDefaults::restore();
    Preferences::pTimeLimit = 1000;
    const QFileInfo file = corpus().file(name);
    for (auto _ : state) {
        const FileClassPtr record = FileInfo::GetInfoMinimum(file, useTimeLimit);
        benchmark::DoNotOptimize(record);
        // A missing or timed-out record ends the benchmark with an error, so a figure stands only
        // for complete readings.
        if (!record || record->IsTimeOut)
            state.SkipWithError("no complete record");
    }
    reportFile(state, file);
}

void BM_ContentTest(benchmark::State& state, const char* name) {
    const QFileInfo file = corpus().file(name);
    for (auto _ : state)
        benchmark::DoNotOptimize(FileInfo::FileKind_binaly(file, file.size()));
    reportFile(state, file);
}

void BM_CreatorToolScans(benchmark::State& state, const char* name) {
    const QFileInfo file = corpus().file(name);
    for (auto _ : state)
        benchmark::DoNotOptimize(FileInfo::CreatorTool_binaly(file, 50'000'000));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                            std::min<qint64>(file.size(), 50'000'000));
}

void BM_Toolkit(benchmark::State& state, const char* name) {
    const QFileInfo file = corpus().file(name);
    for (auto _ : state)
        benchmark::DoNotOptimize(FileInfo::CreatorTool_mbs(file));
    reportFile(state, file);
}

} // namespace

BENCHMARK_CAPTURE(BM_SequentialRead, pdf200, "nomarker.pdf")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_CatCommand, pdf200, "nomarker.pdf")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_GetInfoMinimum, pdf200_nomarker, "nomarker.pdf", true)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_CreatorToolScans, pdf200_50MB, "nomarker.pdf")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Toolkit, pdf200, "nomarker.pdf")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ContentTest, pdf200, "nomarker.pdf")->Unit(benchmark::kMillisecond);

BENCHMARK_CAPTURE(BM_SequentialRead, eps200, "comments-at-end.eps")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_CatCommand, eps200, "comments-at-end.eps")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_GetInfoMinimum, eps200_xmp_near_start, "comments-at-end.eps", true)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_GetInfoMinimum, eps200_no_xmp, "comments-at-end-noxmp.eps", true)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Toolkit, eps200_no_xmp, "comments-at-end-noxmp.eps")
    ->Unit(benchmark::kMillisecond);
// The same file with and without the time limit, so the two figures show what the limit's checks
// cost on a scan over 200 MB.
BENCHMARK_CAPTURE(BM_GetInfoMinimum, linescan200_time_limit, "comments-at-end.ai", true)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_GetInfoMinimum, linescan200_no_limit, "comments-at-end.ai", false)
    ->Unit(benchmark::kMillisecond);

BENCHMARK_CAPTURE(BM_GetInfoMinimum, one_line200, "one-line.ai", true)
    ->Unit(benchmark::kMillisecond);

BENCHMARK_CAPTURE(BM_SequentialRead, ai5, "markers-near-start.ai")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_CatCommand, ai5, "markers-near-start.ai")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_GetInfoMinimum, ai5_markers_near_start, "markers-near-start.ai", true)
    ->Unit(benchmark::kMicrosecond);
