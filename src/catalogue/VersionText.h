#pragma once

#include <QString>

// How the catalogue reads version texts.
namespace VersionText {

// The number at the start of a bundle's version text (TextNumbers::
// LeadingNumber), blanks and tabs before it skipped: a version written
// " 25.3" in an Info.plist still reads as 25.3.
double leadingNumber(QStringView text);

// First and second field of the text cut at "."; a missing field is empty.
QString majorPart(const QString& version);
QString minorPart(const QString& version);

// Sort key: 1e9, 1e6, 1e3 and 1 times the leading numbers of the first four
// fields (25.3.1 gives 25,003,001,000).
double sortKey(const QString& version);

} // namespace VersionText
