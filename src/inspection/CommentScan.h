#pragma once

#include <string_view>

#include "inspection/FileClass.h"

// The comment-line scan of the inspection run, in steps that the tests can
// drive on their own.
namespace FileInfo {

// Reads the creator comments of the record's file into the record. start is
// the run's start on the clock's microsecond scale; t is the clock of the
// line timings and moves with every find. With useTimeLimit the scan stops
// once more than Preferences::pTimeLimit seconds have passed since start,
// tested before the first line and then at least every
// CommentLines::kPauseBytes; a read the reading's deadline refuses ends it
// the same way. Throws InspectionError when the file cannot be opened or
// read.
void ScanComments(FileClass& record, double start, double& t, bool useTimeLimit);

// Takes one line into the record: the creator comments it may hold, with
// their timings. True when that settles the scan.
bool TakeCommentLine(FileClass& record, std::string_view line, double& t);

// The comment lines (ByteScan::CommentWords) that can still change the
// record: TakeCommentLine passes over every other line.
unsigned CommentWordsWanted(const FileClass& record);

// Whether the EPS option ends the scan before the next line.
bool CommentScanSettled(const FileClass& record);

} // namespace FileInfo
