#pragma once

#include <QFileInfo>
#include <QString>

#include <memory>

// Window modes: the outcome that the opening decision, the batch run and the
// windows set on a record, and that the chooser window shows.
enum InfoWindowModeValue : qint64 {
    kModeNoWarning = 0,
    kModeNoIllustratorInstalled = 1,
    kModeNoMatchingMinor = 2,
    kModeNoMatchingMajor = 3,
    kModeOtherVersionRunning = 4,
    kModeVersionNotDetected = 5,
    kModeCompatibleDowngraded = 6,
    kModeNotIllustratorFile = 10,
    kModeTimeLimitReached = 11,
    kModePdfWithEditingCapabilities = 12,
};

// The record of one inspected document. Only FileInfo::GetInfoMinimum
// creates records; holders share them through FileClassPtr and a new reading
// always makes a new record.
class FileClass {
public:
    QFileInfo File; // the document, after alias resolution; empty path = none
    QString Kind;   // "Ai", "EPS" or empty
    QString XMP_CreatorTool;
    QString AI8_CreatorVersion;
    QString Creator2;
    QString Creator1;
    bool hasCreator2 = true;
    bool IsIllustratorFile = false;
    QString Determine_Created;
    QString Determine_Saved;
    bool IsSavedLowerVersion = false;
    QString AppName; // "Illustrator", "Photoshop" or empty
    qint64 InfoWindowMode = kModeNoWarning;
    QString time_TotalSeconds;
    QString FinderInfo_FileType;
    QString FinderInfo_Creator;
    bool IsTimeOut = false;
    QString time_XMP_CreatorTool;
    QString time_AI8_CreatorVersion;
    QString time_Creator1;
    QString time_Creator2;
};

using FileClassPtr = std::shared_ptr<FileClass>;
