#include "inspection/FileClass.h"
#include "InspectionFixtures.h"

namespace {

// The numbers of the window modes are what the program's test log reports
// and the end-to-end tests read.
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
