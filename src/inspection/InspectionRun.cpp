#include <QDir>

#include "inspection/FileInfo.h"
#include "inspection/LineReader.h"
#include "inspection/TextNumbers.h"
#include "platform/Clock.h"
#include "settings/Preferences.h"

InspectionError::InspectionError(const QString& path, const QString& reason)
    : std::runtime_error(QStringLiteral("Cannot read the document \"%1\": %2")
                             .arg(QDir::toNativeSeparators(path), reason)
                             .toStdString()),
      m_path(path) {}

namespace FileInfo {

namespace {

constexpr std::string_view kCreatorPrefix = "%%Creator:";
constexpr std::string_view kCreatorVersionPrefix = "%%AI8_CreatorVersion:";

// Reading the clock for every line would cost more than the rest of the scan
// on files of short lines; the limit is tested before the first line and then
// after every so many lines or bytes, well under a millisecond apart.
constexpr qint64 kLinesBetweenClockReads = 1024;
constexpr qint64 kBytesBetweenClockReads = 64 * 1024;

bool startsWithIgnoringCase(std::string_view line, std::string_view prefix) {
    if (line.size() < prefix.size())
        return false;
    for (size_t i = 0; i < prefix.size(); ++i) {
        char c = line[i];
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
        char p = prefix[i];
        if (p >= 'a' && p <= 'z')
            p = static_cast<char>(p - 'a' + 'A');
        if (c != p)
            return false;
    }
    return true;
}

// The line as text with the first occurrence of the marker (ASCII letters
// compared ignoring case, like the line test) taken out.
QString withoutFirst(std::string_view line, QLatin1StringView marker) {
    QString text = QString::fromUtf8(line.data(), static_cast<qsizetype>(line.size()));
    const qsizetype last = text.size() - marker.size();
    for (qsizetype at = 0; at <= last; ++at) {
        bool same = true;
        for (qsizetype i = 0; i < marker.size() && same; ++i) {
            const QChar c = text[at + i];
            same = c.unicode() < 128 &&
                   QChar::toUpper(c.unicode()) == QChar::toUpper(marker[i].unicode());
        }
        if (same) {
            text.remove(at, marker.size());
            break;
        }
    }
    return text;
}

double micros() {
    return static_cast<double>(Clock::instance().microseconds());
}

QString grouped(double micros) {
    return TextNumbers::FormatGrouped(micros);
}

bool endsWithAi(const QString& name) {
    return name.endsWith(QLatin1StringView(".ai"), Qt::CaseInsensitive);
}

// A named version from 1 to 8 in the first creator line: such EPS files
// carry no second creator line to look for.
bool isLegacyEpsVersion(const QString& creator1) {
    const QString match = TextNumbers::IllustratorVersionMatch(creator1);
    const QStringView number = QStringView(match).mid(match.lastIndexOf(QLatin1Char(' ')) + 1);
    const qint64 version = match.isEmpty() ? 0 : TextNumbers::LeadingInteger(number);
    return version >= 1 && version <= 8;
}

void scanComments(FileClass& record, double start, double& t, bool useTimeLimit) {
    LineReader reader(record.File.filePath());
    const bool eps = record.Kind == QLatin1StringView("EPS");
    const bool ai = record.Kind == QLatin1StringView("Ai");
    qint64 linesAtLastCheck = 0;
    qint64 bytesAtLastCheck = 0;
    qint64 lines = 0;
    bool firstCheck = true;
    std::string_view line;
    while (true) {
        if (useTimeLimit && (firstCheck || lines - linesAtLastCheck >= kLinesBetweenClockReads ||
                             reader.consumed() - bytesAtLastCheck >= kBytesBetweenClockReads)) {
            firstCheck = false;
            linesAtLastCheck = lines;
            bytesAtLastCheck = reader.consumed();
            if ((micros() - start) / 1'000'000.0 > static_cast<double>(Preferences::pTimeLimit)) {
                record.IsTimeOut = true;
                break;
            }
        }
        if (eps && !record.Creator1.isEmpty() && !record.AI8_CreatorVersion.isEmpty() &&
            Preferences::pIsNotDetectEPSCompatibleVer)
            break;
        if (!reader.next(line))
            break; // an empty file: nothing to read
        ++lines;

        if (line.size() >= kCreatorPrefix.size() && line[0] == '%') {
            if (record.Creator1.isEmpty() && startsWithIgnoringCase(line, kCreatorPrefix)) {
                record.Creator1 = withoutFirst(line, QLatin1StringView("%%Creator: "));
                const double now = micros();
                record.time_Creator1 = grouped(now - t);
                t = now;
                if (ai && !record.AI8_CreatorVersion.isEmpty()) {
                    record.hasCreator2 = false;
                    break;
                }
            } else if (record.AI8_CreatorVersion.isEmpty() &&
                       startsWithIgnoringCase(line, kCreatorVersionPrefix)) {
                record.AI8_CreatorVersion =
                    withoutFirst(line, QLatin1StringView("%%AI8_CreatorVersion: "));
                const double now = micros();
                record.time_AI8_CreatorVersion = grouped(now - t);
                t = now;
                if (ai && !record.Creator1.isEmpty()) {
                    record.hasCreator2 = false;
                    break;
                }
                // Versions 1 to 8 wrote no second creator line: the first
                // one is the compatible version. Later EPS files go on to
                // their second creator line.
                if (eps && !record.Creator1.isEmpty() && isLegacyEpsVersion(record.Creator1)) {
                    record.hasCreator2 = false;
                    break;
                }
            } else if (eps && !record.Creator1.isEmpty() &&
                       startsWithIgnoringCase(line, kCreatorPrefix)) {
                record.Creator2 = withoutFirst(line, QLatin1StringView("%%Creator: "));
                record.time_Creator2 = grouped(micros() - t);
                record.hasCreator2 = true;
                break;
            }
        }
        if (reader.atEnd())
            break;
    }
}

// The document as the run reads it: links resolved, and only regular files.
// Anything else (folders, packages, devices, pipes) is no document; a pipe
// or a device would also never end the scan.
QFileInfo documentItem(const QFileInfo& file) {
    if (file.filePath().isEmpty())
        return {};
    QFileInfo item(file);
    item.refresh();
    if (!item.exists())
        return {};
    if (item.isSymLink()) {
        const QString target = item.canonicalFilePath();
        if (target.isEmpty())
            return {};
        item = QFileInfo(target);
        if (!item.exists() || item.isSymLink())
            return {};
    }
    if (item.isDir() || !item.isFile())
        return {};
    return item;
}

} // namespace

FileClassPtr GetInfoMinimum(const QFileInfo& file, bool useTimeLimit) {
    const QFileInfo item = documentItem(file);
    if (item.filePath().isEmpty())
        return nullptr;

    const double start = micros();
    auto record = std::make_shared<FileClass>();
    record->File = item;

    const QStringList finder = GetFinderInfo(item);
    record->FinderInfo_Creator = finder.value(1);
    record->FinderInfo_FileType = finder.value(0);

    if (!endsWithAi(item.fileName())) {
        const double t0 = micros();
        record->XMP_CreatorTool = GetCreatorTool_NEW(item);
        record->time_XMP_CreatorTool = grouped(micros() - t0);
    }

    record->Kind = GetFileKind(record);

    if (!record->IsIllustratorFile &&
        record->XMP_CreatorTool.contains(QLatin1StringView("Illustrator")) &&
        (record->Kind == QLatin1StringView("Ai") || record->Kind == QLatin1StringView("EPS")))
        record->IsIllustratorFile = true;

    double t = micros();
    if (!record->IsIllustratorFile) {
        record->hasCreator2 = false;
    } else {
        scanComments(*record, start, t, useTimeLimit);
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
