#include "inspection/FileClass.h"
#include "InspectionFixtures.h"

namespace {

TEST(FileClass, NewRecordHasOnlyHasCreator2Set) {
    const FileClass r;
    EXPECT_TRUE(r.File.filePath().isEmpty());
    for (const QString* text :
         {&r.Kind, &r.XMP_CreatorTool, &r.AI8_CreatorVersion, &r.Creator2, &r.Creator1,
          &r.Determine_Created, &r.Determine_Saved, &r.AppName, &r.time_TotalSeconds,
          &r.FinderInfo_FileType, &r.FinderInfo_Creator, &r.time_XMP_CreatorTool,
          &r.time_AI8_CreatorVersion, &r.time_Creator1, &r.time_Creator2})
        EXPECT_TRUE(text->isEmpty());
    EXPECT_TRUE(r.hasCreator2);
    EXPECT_FALSE(r.IsIllustratorFile);
    EXPECT_FALSE(r.IsSavedLowerVersion);
    EXPECT_FALSE(r.IsTimeOut);
    EXPECT_EQ(r.InfoWindowMode, kModeNoWarning);
}

TEST(FileClass, WindowModesKeepTheirNumbers) {
    const qint64 modes[] = {kModeNoWarning,
                            kModeNoIllustratorInstalled,
                            kModeNoMatchingMinor,
                            kModeNoMatchingMajor,
                            kModeOtherVersionRunning,
                            kModeVersionNotDetected,
                            kModeCompatibleDowngraded,
                            kModeNotIllustratorFile,
                            kModeTimeLimitReached,
                            kModePdfWithEditingCapabilities};
    const qint64 numbers[] = {0, 1, 2, 3, 4, 5, 6, 10, 11, 12};
    for (size_t i = 0; i < std::size(modes); ++i)
        EXPECT_EQ(modes[i], numbers[i]);
}

} // namespace
