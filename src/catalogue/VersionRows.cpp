#include "catalogue/VersionRows.h"

#include <QStringList>

#include "catalogue/VersionText.h"
#include "support/StringEx.h"
#include "support/TextNumbers.h"

namespace VersionRows {

namespace {

// The version's first three dot fields, missing ones empty.
QString firstThreeFields(const QString& version) {
    QStringList parts = version.split(QLatin1Char('.'));
    while (parts.size() < 3)
        parts.append(QString());
    return QStringList(parts.mid(0, 3)).join(QLatin1Char('.'));
}

} // namespace

qint64 majorOf(const QString& version) {
    return TextNumbers::LeadingInteger(VersionText::majorPart(version));
}

bool isPreview(const QString& folder) {
    return StringEx::IsInStr(folder, QStringLiteral("Beta")) ||
           StringEx::IsInStr(folder, QStringLiteral("Prerelease"));
}

Answer decide(const Question& q, const std::vector<Row>& rows) {
    const qint64 createdMajor = majorOf(q.created);
    const qint64 compatibleMajor = majorOf(q.compatible);
    const qint64 oldestMajor = q.oldestRelease.isEmpty() ? 0 : majorOf(q.oldestRelease);

    Answer answer;
    answer.openable.reserve(rows.size());
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const Row& row = rows[i];
        if (isPreview(row.folder)) {
            answer.openable.push_back(false);
            continue;
        }
        const qint64 rowMajor = majorOf(row.version);
        bool openable = q.allowHigher ? rowMajor >= createdMajor : rowMajor == createdMajor;
        // Saved for an older major: every major from that one up to the
        // creating one can read it.
        if (q.allowLower && compatibleMajor > 0 && compatibleMajor <= createdMajor &&
            compatibleMajor <= rowMajor && rowMajor <= createdMajor)
            openable = true;
        // Older than anything installed: any version will do.
        if (createdMajor < oldestMajor)
            openable = true;

        if (firstThreeFields(row.version).compare(q.created, Qt::CaseInsensitive) == 0)
            answer.matchRow = static_cast<int>(i);
        // A PDF is offered only from the release that created it on: until
        // that release's row is reached, no row may open it.
        if (q.isPdf && answer.matchRow == -1)
            openable = false;
        answer.openable.push_back(openable);
    }
    answer.selectedRow = answer.matchRow;
    if (answer.matchRow != -1 && rows[answer.matchRow].version == QStringLiteral("22.0.0"))
        answer.selectedRow = -1;
    return answer;
}

} // namespace VersionRows
