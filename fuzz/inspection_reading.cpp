// Fuzz target of the document readers: the byte scans, the kind decision and
// the comment-line scan, through the whole inspection run on a file made of
// the input, plus the text helpers the run relies on. The comment scan must
// also agree field for field with the line-by-line scan it replaced, and the
// XMP toolkit asked only where it can find something must answer as the
// toolkit asked every time.
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "../tests/unit/inspection/LineByLineReader.h"
#include "inspection/ByteScan.h"
#include "inspection/CommentScan.h"
#include "inspection/FileChunks.h"
#include "inspection/FileInfo.h"
#include "mock/ToolkitReference.h"
#include "platform/Alerts.h"
#include "platform/XmpToolkit.h"
#include "settings/Preferences.h"
#include "support/TextNumbers.h"

namespace {

class SilentAlerts final : public Alerts {
public:
    void messageBox(const QString&) override {}
    DialogButton showDialog(const MessageDialogSpec&) override { return DialogButton::Action; }
};

void check(bool condition) {
    if (!condition)
        std::abort();
}

// The rules every record keeps, whatever the document held.
void checkRecord(const FileClass& r) {
    check(r.Kind.isEmpty() || r.Kind == QLatin1StringView("Ai") ||
          r.Kind == QLatin1StringView("EPS"));
    check((r.AppName == QLatin1StringView("Illustrator")) == r.IsIllustratorFile);
    check(r.InfoWindowMode == kModeNoWarning);
    check(!r.time_TotalSeconds.isEmpty());
    if (r.IsIllustratorFile) {
        check(r.Determine_Created == r.AI8_CreatorVersion);
    } else {
        check(r.Creator1.isEmpty() && r.Creator2.isEmpty() && r.AI8_CreatorVersion.isEmpty());
        check(r.Determine_Created.isEmpty() && r.Determine_Saved.isEmpty());
        check(!r.hasCreator2 && !r.IsSavedLowerVersion);
        // Only a toolkit that ran out, and so named no creator tool, gives
        // another program's document the way of a reading that ran out.
        check(!r.IsTimeOut || r.XMP_CreatorTool.isEmpty());
    }
    if (!r.Creator2.isEmpty())
        check(r.Kind == QLatin1StringView("EPS") && !r.Creator1.isEmpty() && r.hasCreator2);
    // A line holding only its marker gives an empty value but was found.
    check(r.Creator1.isEmpty() || !r.time_Creator1.isEmpty());
    check(r.Creator2.isEmpty() || !r.time_Creator2.isEmpty());
    check(r.AI8_CreatorVersion.isEmpty() || !r.time_AI8_CreatorVersion.isEmpty());
}

// A clock that moves by a different step at each read, so that the line
// timings tell the order of the reads apart.
class SteppingClock final : public Clock {
public:
    qint64 ticks() override { return 0; }
    qint64 microseconds() override { return m_micros += 1000 + m_micros % 7; }
    QDateTime now() override { return {}; }
    void delay(double) override {}

private:
    qint64 m_micros = 0;
};

void checkAgainstLineByLine(const QString& path, const QString& kind) {
    FileClass fast;
    FileClass oracle;
    double fastT = 0;
    double oracleT = 0;
    for (FileClass* r : {&fast, &oracle}) {
        r->File = QFileInfo(path);
        r->Kind = kind;
        r->IsIllustratorFile = true;
    }
    {
        SteppingClock clock;
        Clock::ScopedOverride useClock(&clock);
        FileInfo::ScanComments(fast, 0, fastT, false);
    }
    {
        SteppingClock clock;
        Clock::ScopedOverride useClock(&clock);
        ScanCommentsLineByLine(oracle, 0, oracleT, false);
    }
    check(fast.Creator1 == oracle.Creator1 && fast.Creator2 == oracle.Creator2 &&
          fast.AI8_CreatorVersion == oracle.AI8_CreatorVersion &&
          fast.hasCreator2 == oracle.hasCreator2 && fast.IsTimeOut == oracle.IsTimeOut);
    check(fast.time_Creator1 == oracle.time_Creator1 &&
          fast.time_Creator2 == oracle.time_Creator2 &&
          fast.time_AI8_CreatorVersion == oracle.time_AI8_CreatorVersion && fastT == oracleT);
}

void checkTextHelpers(std::string_view bytes) {
    const QString text = ByteScan::ValidUtf8(bytes);
    check(QString::fromUtf8(text.toUtf8()) == text);
    (void)ByteScan::CreatorToolValue(bytes);
    (void)FileInfo::VersionName(text);
    (void)TextNumbers::LeadingInteger(text);

    // The direct forms of the line patterns must agree with the engine on
    // comment lines (no line breaks; short, so the engine stays quick).
    if (text.size() < 2048 && !text.contains(QLatin1Char('\n')) &&
        !text.contains(QLatin1Char('\r'))) {
        static const QRegularExpression trailing(QStringLiteral("[.\\d]+$"));
        static const QRegularExpression named(QStringLiteral("Illustrator[^ ]* [.\\d]+"));
        check(TextNumbers::TrailingVersion(text) == trailing.match(text).captured(0));
        check(TextNumbers::IllustratorVersionMatch(text) == named.match(text).captured(0));
    }
}

} // namespace

// The toolkit asked in the program's XMP reader, only where it can find
// something, answers as the toolkit asked in this process on the whole
// document, wherever it ends within its time (where it does not, as on a
// "/DOCINFO" mark its PostScript reader loops on, it cannot be asked here).
void checkAgainstToolkitAlone(const QString& path) {
    bool ranOut = false;
    const QString tool = FileInfo::CreatorTool_mbs(
        QFileInfo(path), std::chrono::steady_clock::now() + std::chrono::seconds(2), &ranOut);
    if (ranOut) {
        check(tool.isEmpty());
        return;
    }
    check(tool == CreatorToolAskingAlways(QFileInfo(path)));
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static XmpToolkitAt reader(QStringLiteral(TAVI_BUNDLE_DIR "/Contents/MacOS/xmp-reader"));
    static XmpToolkit::ScopedOverride useReader(&reader);
    static SilentAlerts alerts;
    static Alerts::ScopedOverride useAlerts(&alerts);
    static QTemporaryDir dir;
    if (size == 0)
        return 0;

    // The first byte picks the name, the EPS option and the time limit.
    static const char* const names[] = {"doc.ai",  "doc.eps", "doc.pdf", "doc",
                                        "doc.psd", "doc.AIT", "doc.EPS", "x.ai.bak"};
    const uint8_t control = data[0];
    const std::string_view bytes(reinterpret_cast<const char*>(data + 1), size - 1);
    checkTextHelpers(bytes);

    const QString path = dir.filePath(QString::fromLatin1(names[control & 7]));
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return 0;
        file.write(bytes.data(), static_cast<qint64>(bytes.size()));
    }
    Preferences::pIsNotDetectEPSCompatibleVer = (control & 8) != 0;
    // Always with a time limit of a second at most: the toolkit, stopped
    // at it, may loop on a document, and without one it would be given ten
    // seconds. The comment scan without a limit is compared below.
    Preferences::pTimeLimit = (control & 32) ? 0 : 1;
    const FileClassPtr record = FileInfo::GetInfoMinimum(QFileInfo(path), true);
    check(record != nullptr);
    checkRecord(*record);
    if (!path.endsWith(QLatin1StringView(".ai"), Qt::CaseInsensitive))
        checkAgainstToolkitAlone(path);
    const QString kind = (control & 64) ? QStringLiteral("EPS") : QStringLiteral("Ai");
    checkAgainstLineByLine(path, kind);
    if (control & 128) {
        // The same bytes again, now across the boundary of the scan's pieces.
        QByteArray padded(FileChunks::kPieceSize - static_cast<qsizetype>(bytes.size() % 61) - 1,
                          'z');
        for (qsizetype i = 99; i < padded.size(); i += 100)
            padded[i] = '\n';
        padded.append(bytes.data(), static_cast<qsizetype>(bytes.size()));
        QFile file(path);
        if (file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
            file.write(padded);
            file.close();
            checkAgainstLineByLine(path, kind);
        }
    }
    QFile::remove(path);
    return 0;
}
