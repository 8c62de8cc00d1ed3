#pragma once

#include <QFileInfoList>
#include <QString>

// The entries of a folder of the applications folder, every one of them
// reachable by its path. File names are bytes and the program names files
// by text: an entry whose name is not valid UTF-8 has no text that leads
// back to it. Such an entry is listed as a link of this run, in a folder
// of the user's runtime folder, whose name shows the entry's bytes
// (ByteNames::shown) and which leads to the entry itself, so that it is
// read by its bytes like any other.
namespace FolderListing {

// Every entry (hidden ones included), in name order, so that a scan gives
// the same lists on every run.
QFileInfoList entries(const QString& folder);

} // namespace FolderListing
