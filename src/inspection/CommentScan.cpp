#include "inspection/CommentScan.h"

#include "inspection/ByteScan.h"
#include "inspection/CommentLines.h"
#include "inspection/ReadingDeadline.h"
#include "platform/Clock.h"
#include "settings/Preferences.h"
#include "support/TextNumbers.h"

namespace FileInfo {

namespace {

using ByteScan::kCreatorPrefix;
using ByteScan::kCreatorVersionPrefix;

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

// A named version from 1 to 8 in the first creator line: such EPS files
// carry no second creator line to look for.
bool isLegacyEpsVersion(const QString& creator1) {
    const QString match = TextNumbers::IllustratorVersionMatch(creator1);
    const QStringView number = QStringView(match).mid(match.lastIndexOf(QLatin1Char(' ')) + 1);
    const qint64 version = match.isEmpty() ? 0 : TextNumbers::LeadingInteger(number);
    return version >= 1 && version <= 8;
}

} // namespace

unsigned CommentWordsWanted(const FileClass& record) {
    unsigned words = 0;
    if (record.Creator1.isEmpty() || record.Kind == QLatin1StringView("EPS"))
        words |= ByteScan::kCreatorComment;
    if (record.AI8_CreatorVersion.isEmpty())
        words |= ByteScan::kCreatorVersionComment;
    return words;
}

bool CommentScanSettled(const FileClass& record) {
    return record.Kind == QLatin1StringView("EPS") && !record.Creator1.isEmpty() &&
           !record.AI8_CreatorVersion.isEmpty() && Preferences::pIsNotDetectEPSCompatibleVer;
}

bool TakeCommentLine(FileClass& record, std::string_view line, double& t) {
    if (line.size() < kCreatorPrefix.size() || line[0] != '%')
        return false;
    const bool eps = record.Kind == QLatin1StringView("EPS");
    const bool ai = record.Kind == QLatin1StringView("Ai");
    if (record.Creator1.isEmpty() && startsWithIgnoringCase(line, kCreatorPrefix)) {
        record.Creator1 = withoutFirst(line, QLatin1StringView("%%Creator: "));
        const double now = micros();
        record.time_Creator1 = grouped(now - t);
        t = now;
        if (ai && !record.AI8_CreatorVersion.isEmpty()) {
            record.hasCreator2 = false;
            return true;
        }
    } else if (record.AI8_CreatorVersion.isEmpty() &&
               startsWithIgnoringCase(line, kCreatorVersionPrefix)) {
        record.AI8_CreatorVersion = withoutFirst(line, QLatin1StringView("%%AI8_CreatorVersion: "));
        const double now = micros();
        record.time_AI8_CreatorVersion = grouped(now - t);
        t = now;
        if (ai && !record.Creator1.isEmpty()) {
            record.hasCreator2 = false;
            return true;
        }
        // Versions 1 to 8 wrote no second creator line: the first one is the
        // compatible version. Later EPS files go on to their second creator
        // line.
        if (eps && !record.Creator1.isEmpty() && isLegacyEpsVersion(record.Creator1)) {
            record.hasCreator2 = false;
            return true;
        }
    } else if (eps && !record.Creator1.isEmpty() && startsWithIgnoringCase(line, kCreatorPrefix)) {
        record.Creator2 = withoutFirst(line, QLatin1StringView("%%Creator: "));
        record.time_Creator2 = grouped(micros() - t);
        record.hasCreator2 = true;
        return true;
    }
    return false;
}

void ScanComments(FileClass& record, double start, double& t, bool useTimeLimit) {
    CommentLines lines(record.File.filePath());
    // Only the creator comments that can still change the record are handed
    // out. The clock is read before the first line and at
    // the search's pauses: one read per 64 KiB costs nothing measurable.
    const auto timeIsUp = [&] { return ReadingDeadline::timeIsUp(start, useTimeLimit); };
    if (timeIsUp()) {
        record.IsTimeOut = true;
        return;
    }
    std::string_view line;
    try {
        while (!CommentScanSettled(record)) {
            const CommentLines::Step step = lines.next(line, CommentWordsWanted(record));
            if (step == CommentLines::Step::End)
                break;
            if (step == CommentLines::Step::Pause) {
                if (timeIsUp()) {
                    record.IsTimeOut = true;
                    break;
                }
                continue;
            }
            if (TakeCommentLine(record, line, t))
                break;
        }
    } catch (const ReadingDeadline::Reached&) {
        // The reading's deadline refused a read (one long line gathered
        // across pieces, or an end asked for): a time-out like the one above.
        record.IsTimeOut = true;
    }
}

} // namespace FileInfo
