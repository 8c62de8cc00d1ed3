// Cost of reading large documents, each measured in the same iterations as a
// plain read of the same file (a read loop in this process; the file stays
// in the page cache), so that every figure comes with its ratio:
// - the comment-line scan over files of one line shape each (empty, 1-, 2-,
//   6- and 70-byte lines, ended by LF, CR or CR LF; 70-byte comment lines of
//   a single "%"; random bytes), with the creator comments at the very end
//   so that every byte is scanned;
// - a whole reading of a PDF without any marker, of 200 MB and 1 GB, with
//   the XMP toolkit's own share.
// Files are written into a temporary folder when their benchmark first runs;
// only one is kept at a time.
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
constexpr qint64 kShapeBytes = 200 * kMiB;

class ScratchFile {
public:
    // The file of that name, written by writer unless it is the current one.
    static QFileInfo get(const QString& name, const std::function<void(QFile&)>& writer) {
        static QTemporaryDir dir;
        static QString current;
        if (!dir.isValid())
            std::abort();
        const QString path = dir.filePath(name);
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
};

const QByteArray kTail = "%%Creator: Adobe Illustrator(R) 24.0\n%%AI8_CreatorVersion: 25.3.1\n";

// lineBytes bytes of drawing operators (after lead) and the ending, or
// random bytes when ending is null.
QFileInfo shapeFile(const char* lead, int lineBytes, const char* ending) {
    const QString name = QStringLiteral("lines-%1-%2-%3.ai")
                             .arg(QString::fromLatin1(QByteArray(lead).toHex()))
                             .arg(lineBytes)
                             .arg(QString::fromLatin1(QByteArray(ending).toHex()));
    return ScratchFile::get(name, [&](QFile& file) {
        const QByteArray text =
            "1 0 0 1 100 200 cm 0.5 0.5 0.5 rg 10 10 m 20 20 l 30 10 l h f 0 0 m S"
            " 1 0 0 1 100 200 cm";
        QByteArray block;
        quint64 seed = 0x9E3779B97F4A7C15ull;
        if (ending) {
            const QByteArray line = lead + text.left(lineBytes - qstrlen(lead)) + ending;
            while (block.size() < kMiB)
                block += line;
        } else {
            block.resize(kMiB);
        }
        for (qint64 written = 0; written < kShapeBytes; written += block.size()) {
            if (!ending)
                FillRandom(block, seed);
            file.write(block);
        }
        file.write("\n" + kTail);
    });
}

void BM_CommentScan(benchmark::State& state, const char* lead, int lineBytes, const char* ending) {
    SettingsDefaults::restore();
    Preferences::pTimeLimit = 1000;
    const QFileInfo file = shapeFile(lead, lineBytes, ending);
    const QByteArray path = QFile::encodeName(file.filePath());
    double scan = 0;
    double read = 0;
    for (auto _ : state) {
        read += plainReadSeconds(path);
        FileClassPtr record;
        const double seconds = secondsOf([&] { record = FileInfo::GetInfoMinimum(file, true); });
        if (!record || record->IsTimeOut || record->AI8_CreatorVersion.isEmpty())
            state.SkipWithError("the scan did not reach the end");
        state.SetIterationTime(seconds);
        scan += seconds;
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * file.size());
    state.counters["x_read"] = scan / read;
}

QFileInfo pdfWithoutMarker(qint64 bytes) {
    return ScratchFile::get(QStringLiteral("nomarker-%1.pdf").arg(bytes), [&](QFile& file) {
        // Bytes that look like compressed streams: no markers, few line ends.
        QByteArray block(kMiB, Qt::Uninitialized);
        quint64 seed = 0x9E3779B97F4A7C15ull;
        file.write("%PDF-1.7\n");
        for (int i = 0; i * kMiB < bytes; ++i) {
            FillRandom(block, seed);
            file.write(QByteArray::number(i) +
                       " 0 obj\n<< /Length 1048576 /Filter /FlateDecode >>\nstream\n");
            file.write(block);
            file.write("\nendstream\nendobj\n");
        }
    });
}

void BM_PdfWithoutMarker(benchmark::State& state, qint64 bytes) {
    SettingsDefaults::restore();
    Preferences::pTimeLimit = 1000;
    const QFileInfo file = pdfWithoutMarker(bytes);
    const QByteArray path = QFile::encodeName(file.filePath());
    double whole = 0;
    double read = 0;
    double toolkit = 0;
    for (auto _ : state) {
        read += plainReadSeconds(path);
        toolkit += secondsOf([&] { benchmark::DoNotOptimize(FileInfo::CreatorTool_mbs(file)); });
        FileClassPtr record;
        const double seconds = secondsOf([&] { record = FileInfo::GetInfoMinimum(file, true); });
        if (!record || !record->XMP_CreatorTool.isEmpty())
            state.SkipWithError("unexpected record");
        state.SetIterationTime(seconds);
        whole += seconds;
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * file.size());
    state.counters["x_read"] = whole / read;
    state.counters["toolkit_x_read"] = toolkit / read;
    state.counters["toolkit_share"] = toolkit / whole;
}

void registerAll() {
    const std::pair<const char*, const char*> endings[] = {
        {"LF", "\n"}, {"CR", "\r"}, {"CRLF", "\r\n"}};
    for (const int lineBytes : {0, 1, 2, 6, 70}) {
        for (const auto& [label, ending] : endings) {
            const std::string name = "BM_CommentScan/" + std::to_string(lineBytes) + "B_" + label;
            benchmark::RegisterBenchmark(name.c_str(), BM_CommentScan, "", lineBytes, ending)
                ->UseManualTime()
                ->Unit(benchmark::kMillisecond);
        }
    }
    benchmark::RegisterBenchmark("BM_CommentScan/70B_LF_all_comments", BM_CommentScan, "%", 70,
                                 "\n")
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("BM_CommentScan/random_bytes", BM_CommentScan, "", 0, nullptr)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond);
    for (const qint64 megabytes : {200, 1024}) {
        const std::string name = "BM_PdfWithoutMarker/" + std::to_string(megabytes) + "MB";
        benchmark::RegisterBenchmark(name.c_str(), BM_PdfWithoutMarker, megabytes * kMiB)
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond);
    }
}

[[maybe_unused]] const bool kRegistered = (registerAll(), true);

} // namespace
