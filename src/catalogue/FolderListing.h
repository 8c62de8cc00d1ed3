#pragma once

#include <QFileInfoList>
#include <QString>
#include <QStringList>

// The entries of a folder of the applications folder, every one of them
// reachable by its path. File names are bytes and the program names files
// by text: an entry whose name is not valid UTF-8 has no text that leads
// back to it. Such an entry is listed as a link of this run, in a folder
// of the program's private folder, whose name shows the entry's bytes
// (ByteNames::shown) and which leads to the entry itself, so that it is
// read by its bytes like any other. The private folder lies in the user's
// runtime folder, or else in the temporary folder as tavi-ai-<uid>; where
// neither can be had as a folder of the user's alone, no link is made and
// the entry is left out.
namespace FolderListing {

// Every entry (hidden ones included), in name order, so that a scan gives
// the same lists on every run. leftOut, when given, receives the shown
// names of the entries that could not be listed.
QFileInfoList entries(const QString& folder, QStringList* leftOut = nullptr);

// Where the links would have been, for telling the user why an entry was
// left out: the folder of this run, or the folders that could not be had.
QString linkPlace();

} // namespace FolderListing
