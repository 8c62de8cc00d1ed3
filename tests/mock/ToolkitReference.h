#pragma once

#include <QFileInfo>
#include <QString>

// The creator tool as the XMP toolkit reads it from the whole file, asked
// every time, in the calling process: the reference that the program's
// reading (which asks the toolkit in its XMP reader, and only where it can
// find something) is held against. Empty when there is none; a failure of
// the toolkit is reported in a message box, as the program does.
QString CreatorToolAskingAlways(const QFileInfo& file);
