#pragma once

#include <QtGlobal>

#include <cstddef>
#include <vector>

class FileChunks;

// Where the XMP toolkit's PostScript reader would never end. After the
// header comments it takes each "/DOCINFO" followed by blanks and "pdfmark"
// for the end of a dictionary and reads that backwards to its "[": string
// values from ")" back to "(", other words back to "/" or a blank. Where it
// meets the start of the file first (no "[" before the mark, or a ")" without
// its "("), it starts its search again from the file's second byte, finds
// the same mark and loops for ever. This walks the file as the reader does
// (its header test, the sections it passes over, its starting over), so it
// finds exactly those marks.
class DocInfoLoops {
public:
    // The offsets of the "pdfmark" words to change so that the reader ends
    // on this file: each mark that it would stop at without end, and those
    // it would then reach. Empty where it ends on the file as it is (also
    // where the file is not PostScript).
    // More marks than kMostMarks give {kTooMany}: such a file is not handed
    // to the reader at all (each mark costs a pass over the file).
    static std::vector<qint64> marksToDisarm(FileChunks& file);

    static constexpr size_t kMostMarks = 16;
    static constexpr qint64 kTooMany = -1;
};
