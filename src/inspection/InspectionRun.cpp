#include <QDir>
#include <QFile>

#include <sys/stat.h>

#include "inspection/CommentScan.h"
#include "inspection/FileInfo.h"
#include "inspection/OpenDocument.h"
#include "inspection/ReadingDeadline.h"
#include "inspection/WholeFileKind.h"
#include "platform/Clock.h"
#include "settings/Preferences.h"
#include "support/TextNumbers.h"

InspectionError::InspectionError(const QString& path, const QString& reason)
    : std::runtime_error(QStringLiteral("Cannot read the document \"%1\": %2")
                             .arg(QDir::toNativeSeparators(path), reason)
                             .toStdString()),
      m_path(path) {}

namespace FileInfo {

namespace {

double micros() {
    return static_cast<double>(Clock::instance().microseconds());
}

QString grouped(double micros) {
    return TextNumbers::FormatGrouped(micros);
}

bool endsWithAi(const QString& name) {
    return name.endsWith(QLatin1StringView(".ai"), Qt::CaseInsensitive);
}

// The document as the run reads it: links resolved, and only regular files.
// Anything else (folders, packages, devices, pipes) is no document; a pipe
// or a device would also never end the scan. One look at the path without
// following a link settles the common case, a regular file named directly;
// seen then holds what it told.
QFileInfo documentItem(const QFileInfo& file, struct stat& seen, bool& direct) {
    direct = false;
    if (file.filePath().isEmpty())
        return {};
    QFileInfo item(file);
    item.refresh();
    if (::lstat(QFile::encodeName(item.filePath()).constData(), &seen) != 0)
        return {};
    if (S_ISREG(seen.st_mode)) {
        direct = true;
        return item;
    }
    if (!S_ISLNK(seen.st_mode))
        return {};
    const QString target = item.canonicalFilePath();
    if (target.isEmpty())
        return {};
    item = QFileInfo(target);
    if (!item.exists() || item.isSymLink())
        return {};
    if (item.isDir() || !item.isFile())
        return {};
    return item;
}

} // namespace

FileClassPtr GetInfoMinimum(const QFileInfo& file, bool useTimeLimit) {
    struct stat seen {};
    bool direct = false;
    const QFileInfo item = documentItem(file, seen, direct);
    if (item.filePath().isEmpty())
        return nullptr;
    // Opened once for the whole reading: every reader below reads through it.
    const OpenDocument document(item.filePath(), direct ? &seen : nullptr);

    const double start = micros();
    // Every read of the document from here on stops at this one deadline.
    ReadingDeadline deadline(start, useTimeLimit);
    // What this reading learns about the whole file serves it alone.
    WholeFileKind::forget();
    struct Forget {
        ~Forget() { WholeFileKind::forget(); }
    } forgetAtTheEnd;
    auto record = std::make_shared<FileClass>();
    record->File = item;

    const QStringList finder = document.isOpen() ? GetFinderInfo(document) : GetFinderInfo(item);
    record->FinderInfo_Creator = finder.value(1);
    record->FinderInfo_FileType = finder.value(0);

    // The XMP toolkit may run until the time limit, or without it for a
    // bounded while; where it runs out, or a step reaches the deadline, the
    // reading takes the way of one that ran out of time before its first
    // comment line.
    bool ranOut = false;
    if (!endsWithAi(item.fileName())) {
        const double t0 = micros();
        try {
            record->XMP_CreatorTool = GetCreatorTool_NEW(item, deadline.toolkitDeadline(), &ranOut);
        } catch (const ReadingDeadline::Reached&) {
            // The byte scans stop at the first tag: one cut short had found
            // none, and the toolkit was not asked.
        }
        record->time_XMP_CreatorTool = grouped(micros() - t0);
    }

    // The Finder codes and the name need no reading; the content test keeps
    // what the bytes it read show.
    record->Kind = GetFileKind(record);
    ranOut = ranOut || deadline.reached();

    if (!record->IsIllustratorFile &&
        record->XMP_CreatorTool.contains(QLatin1StringView("Illustrator")) &&
        (record->Kind == QLatin1StringView("Ai") || record->Kind == QLatin1StringView("EPS")))
        record->IsIllustratorFile = true;

    double t = micros();
    if (ranOut)
        record->IsTimeOut = true;
    if (!record->IsIllustratorFile) {
        record->hasCreator2 = false;
    } else {
        if (!ranOut)
            ScanComments(*record, start, t, useTimeLimit);
        Determine_Version(record);
    }

    if (record->IsIllustratorFile)
        record->AppName = QStringLiteral("Illustrator");
    else if (record->FinderInfo_Creator.compare(QLatin1StringView("8BIM"), Qt::CaseInsensitive) ==
                 0 ||
             record->XMP_CreatorTool.contains(QLatin1StringView("Photoshop"), Qt::CaseInsensitive))
        record->AppName = QStringLiteral("Photoshop");

    record->time_TotalSeconds = TextNumbers::FormatThreeDecimals((micros() - start) / 1'000'000.0);
    return record;
}

} // namespace FileInfo
