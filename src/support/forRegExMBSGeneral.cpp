#include "support/forRegExMBSGeneral.h"

#include "platform/Alerts.h"

namespace forRegExMBSGeneral {

QRegularExpression r;

namespace {
// PCRE2's own switch for "any line-break sequence ends a line" (CR, LF,
// CR LF and the Unicode line breaks).
const QString kAnyNewline = QStringLiteral("(*ANY)");
} // namespace

void makeRegExMBS(bool caseless) {
    QRegularExpression::PatternOptions options = QRegularExpression::MultilineOption;
    if (caseless)
        options |= QRegularExpression::CaseInsensitiveOption;
    r = QRegularExpression();
    r.setPatternOptions(options);
}

QString RegExMBS_ReplaceAll(const QString& source, const QString& pattern,
                            const QString& replacement, bool caseless) {
    if (source.isEmpty() || pattern.isEmpty())
        return QString();
    makeRegExMBS(caseless);
    r.setPattern(kAnyNewline + pattern);
    if (!r.isValid()) {
        Alerts::instance().messageBox(QStringLiteral("RegEx Error: ") + QLatin1Char('\n') +
                                      r.errorString());
        return source;
    }
    QString result = source;
    result.replace(r, replacement);
    return result;
}

} // namespace forRegExMBSGeneral
