#pragma once

#include <QRegularExpression>
#include <QString>

// Replacing every match of a regular expression (Perl syntax, PCRE2).
namespace forRegExMBSGeneral {

// The expression of the last replacement with a non-empty source and pattern.
extern QRegularExpression r;

// Starts a new expression: case-less when asked, multiline (^ and $ match at
// every line), greedy, and every line-break sequence ends a line.
void makeRegExMBS(bool caseless);

// source with every match of pattern replaced by replacement (which may name
// groups as \1 to \99). An empty source or pattern gives the empty text; an
// invalid pattern shows "RegEx Error: " and the fault in a message box and
// gives source unchanged.
QString RegExMBS_ReplaceAll(const QString& source, const QString& pattern,
                            const QString& replacement, bool caseless);

} // namespace forRegExMBSGeneral
