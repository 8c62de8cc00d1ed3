/*
 * Copies the eleven Preferences values into a function-local constant during static initialisation
 * and writes that copy back on each restore, so each test can return the settings to the state a
 * run starts in.
 */
#include "mock/SettingsDefaults.h"

#include "settings/Preferences.h"

namespace SettingsDefaults {

namespace {

struct Values {
    qint64 nonReleaseVersion;
    QString appIconVersion;
    qint64 infoWindowWidth;
    qint64 moreInfoSheetWidth;
    qint64 conditionsForOpeningAiFile;
    bool allowOpeningInHigherVersion;
    bool allowedToOpenInLowerVersion;
    bool activateTheQuitButton;
    bool useTimeLimit;
    qint64 timeLimit;
    bool isNotDetectEPSCompatibleVer;
};

// Read once, before main: the values are constants of the program, set
// before any code runs, so the copy holds the program's own defaults
// without writing them a second time.
const Values& atStart() {
    using namespace Preferences;
    // Initialised on the first call only; every later call, restore's among them, gets the same
    // copy even after tests have changed the settings.
    static const Values values{pNonReleaseVersion,
                               pAppIconVersion,
                               pInfoWindowWidth,
                               pMoreInfoSheetWidth,
                               pConditionsForOpeningAiFile,
                               pAllowOpeningInHigherVersion,
                               pAllowedToOpenInLowerVersion,
                               pActivateTheQuitButton,
                               pUseTimeLimit,
                               pTimeLimit,
                               pIsNotDetectEPSCompatibleVer};
    return values;
}

// Calling atStart from a namespace-scope initialiser takes the copy during static initialisation,
// before main, rather than at the first restore, by which time a test could already have changed
// the values.
[[maybe_unused]] const Values& g_read = atStart();

} // namespace

void restore() {
    using namespace Preferences;
    const Values& v = atStart();
    pNonReleaseVersion = v.nonReleaseVersion;
    pAppIconVersion = v.appIconVersion;
    pInfoWindowWidth = v.infoWindowWidth;
    pMoreInfoSheetWidth = v.moreInfoSheetWidth;
    pConditionsForOpeningAiFile = v.conditionsForOpeningAiFile;
    pAllowOpeningInHigherVersion = v.allowOpeningInHigherVersion;
    pAllowedToOpenInLowerVersion = v.allowedToOpenInLowerVersion;
    pActivateTheQuitButton = v.activateTheQuitButton;
    pUseTimeLimit = v.useTimeLimit;
    pTimeLimit = v.timeLimit;
    pIsNotDetectEPSCompatibleVer = v.isNotDetectEPSCompatibleVer;
}

} // namespace SettingsDefaults
