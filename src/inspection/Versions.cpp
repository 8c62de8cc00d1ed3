#include "inspection/FileInfo.h"
#include "support/TextNumbers.h"

#include <QHash>
#include <QRegularExpression>

#include "platform/Alerts.h"

namespace FileInfo {

QString RegExMatchStr(const QString& source, const QString& pattern) {
    if (source.isEmpty() || pattern.isEmpty())
        return {};
    // The readers ask with a few fixed patterns for every document: each is
    // compiled once and kept (a handful at most, all of the program's own).
    thread_local QHash<QString, QRegularExpression> compiled;
    auto known = compiled.constFind(pattern);
    if (known == compiled.constEnd()) {
        if (compiled.size() >= 32)
            compiled.clear();
        QRegularExpression fresh(pattern);
        fresh.optimize();
        known = compiled.insert(pattern, fresh);
    }
    const QRegularExpression& expression = *known;
    if (!expression.isValid()) {
        Alerts::instance().messageBox(expression.errorString());
        return {};
    }
    const QRegularExpressionMatch match = expression.match(source);
    return match.hasMatch() ? match.captured(0) : QString();
}

void SetDetermine_Created(const FileClassPtr& record) {
    if (!record)
        return;
    record->Determine_Created = record->AI8_CreatorVersion;
}

void SetDetermine_Saved(const FileClassPtr& record) {
    if (!record)
        return;
    // The version the document was saved for ends its creator line. The
    // comment lines hold no line breaks, so the trailing run of points and
    // digits is what "[.\d]+$" would match, found without backtracking.
    if (record->Kind.compare(QLatin1StringView("Ai"), Qt::CaseInsensitive) == 0) {
        record->Determine_Saved = TextNumbers::TrailingVersion(record->Creator1);
    } else if (record->Kind.compare(QLatin1StringView("EPS"), Qt::CaseInsensitive) == 0) {
        record->Determine_Saved =
            TextNumbers::TrailingVersion(record->hasCreator2 ? record->Creator2 : record->Creator1);
    }
}

void Determine_Version(const FileClassPtr& record) {
    if (!record)
        return;
    SetDetermine_Created(record);
    SetDetermine_Saved(record);

    const auto majorOf = [](const QString& version) {
        const qsizetype dot = version.indexOf(QLatin1Char('.'));
        return TextNumbers::LeadingInteger(dot < 0 ? QStringView(version)
                                                   : QStringView(version).left(dot));
    };
    const qint64 created = majorOf(record->Determine_Created);
    const qint64 saved = majorOf(record->Determine_Saved);

    // Saving down to CC (17) from CC to CC 2019, or to 2020 (24) from any later
    // release, keeps the document's features: not a downgrade.
    if (created >= 17 && created <= 23 && saved == 17)
        record->IsSavedLowerVersion = false;
    else if (created >= 24 && saved == 24)
        record->IsSavedLowerVersion = false;
    else if (created > 0 && saved > 0)
        record->IsSavedLowerVersion = created != saved;
}

} // namespace FileInfo
