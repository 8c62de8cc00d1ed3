#pragma once

#include <QFileInfo>
#include <QString>
#include <QStringList>

#include <chrono>
#include <stdexcept>

#include "inspection/FileClass.h"

class OpenDocument;

// A document could not be opened or read while it was being inspected. The
// message names the file; callers of GetInfoMinimum catch it.
class InspectionError : public std::runtime_error {
public:
    InspectionError(const QString& path, const QString& reason);
    const QString& path() const { return m_path; }

private:
    QString m_path;
};

// Reading a document into its FileClass record, and the helpers around it.
// All functions are stateless; everything runs on the calling thread.
namespace FileInfo {

// Reads one document. Returns null when the item is not set, does not exist,
// is a link whose target is missing, or is a folder, a package or anything
// but a regular file. With useTimeLimit every step that reads the document
// stops once more than Preferences::pTimeLimit seconds have passed since the
// call began, and with or without it once the program is asked to end
// (ReadingDeadline); the record then has IsTimeOut and keeps what the steps
// found before. Throws InspectionError when the document cannot be opened or
// read.
FileClassPtr GetInfoMinimum(const QFileInfo& file, bool useTimeLimit);

// Marketing name of an Illustrator version number ("22.1" -> "CC 2018"), or
// empty. Never fails.
QString VersionName(const QString& version);

// Finder info: [0] file type, [1] creator code, each the raw four bytes; two
// empty texts when the attribute is missing or unusable.
QStringList GetFinderInfo(const QFileInfo& file);
// The same, read from the document that the reading has open.
QStringList GetFinderInfo(const OpenDocument& document);

// Decides Kind and IsIllustratorFile of a fresh record from its Finder codes,
// its extension and, for .pdf and extension-less names, its content.
QString GetFileKind(const FileClassPtr& record);

// The extension that decides a kind by name: a point and the ASCII letters
// and digits that end the name (or stand before a line feed that ends it),
// as the pattern "\.[a-zA-Z0-9]+$" finds it; empty when there is none.
QString NameExtension(const QString& name);

// "EPS" when the first n bytes hold "EPSF-", else "Ai" when they hold
// "%!PS-Adobe-", else empty.
QString FileKind_binaly(const QFileInfo& file, qint64 n);

// How long the XMP toolkit may take over a document that is read without
// the time limit: it is never left to run unbounded.
constexpr std::chrono::seconds kToolkitWithoutTimeLimit{10};

// The XMP creator tool: byte scans of growing prefixes, then the XMP toolkit
// (with kToolkitWithoutTimeLimit, or until deadline; ranOut, when given,
// tells whether it ran out of time or memory, and then the tool is empty).
QString GetCreatorTool_NEW(const QFileInfo& file);
QString GetCreatorTool_NEW(const QFileInfo& file, std::chrono::steady_clock::time_point deadline,
                           bool* ranOut);

// The creator tool found as an <xmp:CreatorTool> element in the first n bytes.
QString CreatorTool_binaly(const QFileInfo& file, qint64 n);

// The creator tool as the XMP toolkit reads it, in the program's XMP reader;
// empty when there is none, when it ran out of time or memory (ranOut), or
// when the toolkit fails (then a message box says so). The toolkit is not
// asked where it can find nothing (a PDF without a packet), and reads only
// the start of a large PostScript file where the rest cannot change its
// answer.
QString CreatorTool_mbs(const QFileInfo& file);
QString CreatorTool_mbs(const QFileInfo& file, std::chrono::steady_clock::time_point deadline,
                        bool* ranOut);

// First match of a regular expression, or empty. A pattern the engine
// rejects is reported in a message box and gives empty.
QString RegExMatchStr(const QString& source, const QString& pattern);

void SetDetermine_Created(const FileClassPtr& record);
void SetDetermine_Saved(const FileClassPtr& record);
// Created and compatible versions, then the downgrade flag.
void Determine_Version(const FileClassPtr& record);

} // namespace FileInfo
