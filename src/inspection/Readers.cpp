#include "inspection/ByteScan.h"
#include "inspection/FileChunks.h"
#include "inspection/FileInfo.h"
#include "inspection/OpenDocument.h"
#include "inspection/ReadingDeadline.h"
#include "inspection/WholeFileKind.h"

#include "platform/ExtendedAttributes.h"

namespace FileInfo {

namespace {

bool sameText(const QString& a, const char* b) {
    return a.compare(QLatin1StringView(b), Qt::CaseInsensitive) == 0;
}

qint64 currentSize(const QFileInfo& file) {
    QFileInfo fresh(file);
    fresh.refresh();
    return fresh.size();
}

// Where the first creator-tool element of the first n bytes lies.
qint64 locateTag(FileChunks& file) {
    return ByteScan::FindFirst(file, ByteScan::kCreatorToolTag);
}

// The value of the element at tagOffset as a scan of the first n bytes sees
// it: only bytes before n count, also for the search of the next tag.
QString tagValue(FileChunks& file, qint64 tagOffset) {
    const auto tagSize = static_cast<qint64>(ByteScan::kCreatorToolTag.size());
    const qsizetype window =
        ByteScan::kCreatorToolValueBytes + ByteScan::kCreatorToolTag.size() - 1;
    const QByteArray after = file.readAt(tagOffset + tagSize, window);
    return ByteScan::CreatorToolValue(
        std::string_view(after.constData(), static_cast<size_t>(after.size())));
}

const QString kFinderInfoName = QStringLiteral("com.apple.FinderInfo");

// File type and creator code from the Finder info's raw bytes.
QStringList finderCodes(const std::optional<QByteArray>& info) {
    QStringList codes{QString(), QString()};
    if (!info || info->isEmpty())
        return codes;
    // Four-character codes are raw bytes: one character per byte, zero bytes
    // included.
    codes[0] = QString::fromLatin1(info->left(4));
    codes[1] = QString::fromLatin1(info->mid(4, 4));
    return codes;
}

} // namespace

QStringList GetFinderInfo(const QFileInfo& file) {
    if (file.filePath().isEmpty() || !QFileInfo::exists(file.filePath()))
        return finderCodes(std::nullopt);
    return finderCodes(ExtendedAttributes::GetRawAttribute(file.filePath(), kFinderInfoName));
}

QStringList GetFinderInfo(const OpenDocument& document) {
    return finderCodes(ExtendedAttributes::GetRawAttribute(document.descriptor(), kFinderInfoName));
}

QString GetFileKind(const FileClassPtr& record) {
    if (!record)
        return {};
    const QString& creator = record->FinderInfo_Creator;
    const QString& type = record->FinderInfo_FileType;
    if (sameText(creator, "ART5")) {
        if (sameText(type, "TEXT") || sameText(type, "PDF ") || sameText(type, "AITm")) {
            record->Kind = QStringLiteral("Ai");
            record->IsIllustratorFile = true;
        } else if (sameText(type, "EPSF") || sameText(type, "EPSP")) {
            record->Kind = QStringLiteral("EPS");
            record->IsIllustratorFile = true;
        }
    } else if (sameText(creator, "8BIM") && sameText(type, "EPSF")) {
        record->Kind = QStringLiteral("EPS");
        record->IsIllustratorFile = false;
    }

    if (record->Kind.isEmpty()) {
        const QString extension = NameExtension(record->File.fileName());
        if (sameText(extension, ".ai") || sameText(extension, ".ait")) {
            record->Kind = QStringLiteral("Ai");
            record->IsIllustratorFile = true;
        } else if (sameText(extension, ".eps")) {
            record->Kind = QStringLiteral("EPS");
            record->IsIllustratorFile = false;
        } else if (extension.isEmpty() || sameText(extension, ".pdf")) {
            record->Kind = FileKind_binaly(record->File, currentSize(record->File));
            record->IsIllustratorFile = record->Kind == QLatin1StringView("Ai");
        }
    }
    return record->Kind;
}

QString NameExtension(const QString& name) {
    // "$" also matches before a line feed that ends the text.
    qsizetype end = name.size();
    if (end > 0 && name[end - 1] == QLatin1Char('\n'))
        --end;
    qsizetype start = end;
    while (start > 0) {
        const char16_t c = name[start - 1].unicode();
        if (!((c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9')))
            break;
        --start;
    }
    if (start == end || start == 0 || name[start - 1] != QLatin1Char('.'))
        return {};
    return name.mid(start - 1, end - start + 1);
}

QString FileKind_binaly(const QFileInfo& file, qint64 n) {
    FileChunks chunks(file.filePath(), std::max<qint64>(n, 0));
    const WholeFileKind::Identity identity = WholeFileKind::of(chunks.descriptor());
    if (n >= identity.size) {
        if (const std::optional<QString> known = WholeFileKind::recall(identity))
            return *known;
    }
    ByteScan::KindMarkers seen;
    try {
        ByteScan::FindKindMarkers(chunks, seen);
    } catch (const ReadingDeadline::Reached&) {
        // A test cut short at the reading's deadline tells what the bytes
        // it read show: a PostScript marker seen with no "EPSF-" yet is
        // "Ai", as it would be were the file to end there.
    }
    return ByteScan::KindOf(seen);
}

QString CreatorTool_binaly(const QFileInfo& file, qint64 n) {
    FileChunks chunks(file.filePath(), std::max<qint64>(n, 0));
    const qint64 at = locateTag(chunks);
    return at < 0 ? QString() : tagValue(chunks, at);
}

QString GetCreatorTool_NEW(const QFileInfo& file) {
    return GetCreatorTool_NEW(file, std::chrono::steady_clock::now() + kToolkitWithoutTimeLimit,
                              nullptr);
}

QString GetCreatorTool_NEW(const QFileInfo& file, std::chrono::steady_clock::time_point deadline,
                           bool* ranOut) {
    if (ranOut)
        *ranOut = false;
    constexpr qint64 kFirst = 1'000'000;
    constexpr qint64 kSecond = 10'000'000;
    constexpr qint64 kThird = 50'000'000;
    const qint64 length = currentSize(file);
    QList<qint64> prefixes{kFirst};
    if (length > kFirst)
        prefixes.append(kSecond);
    if (length > kSecond)
        prefixes.append(kThird);

    // The prefixes grow from the same start, so one pass finds the first tag
    // of the largest; each smaller prefix sees that same tag when it holds it
    // whole, and sees its value cut at the prefix's own end.
    {
        FileChunks chunks(file.filePath(), prefixes.last());
        const qint64 at = locateTag(chunks);
        if (at >= 0) {
            for (const qint64 n : prefixes) {
                if (at + static_cast<qint64>(ByteScan::kCreatorToolTag.size()) > n)
                    continue;
                FileChunks prefix(file.filePath(), n);
                const QString value = tagValue(prefix, at);
                if (!value.isEmpty())
                    return value;
            }
        }
    }
    return CreatorTool_mbs(file, deadline, ranOut);
}

} // namespace FileInfo
