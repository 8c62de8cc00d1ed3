#pragma once

#include <QFileInfo>
#include <QString>

namespace FileInfo {

// The creator tool as the XMP toolkit reads it from the whole file, asked
// every time. FileInfo::CreatorTool_mbs gives the same answer, but asks the
// toolkit only where it can find something, and only for the bytes that can
// change its answer. An XMP packet is all it finds in a PDF; in a PostScript
// file it also reads the header comments and "/DOCINFO" dictionaries.
QString CreatorToolAskingAlways(const QFileInfo& file);

} // namespace FileInfo
