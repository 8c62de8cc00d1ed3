/*
 * Defines the settings globals with the defaults that hold whenever the file lacks a member or
 * stores it with the wrong type.
 */
#include "settings/Preferences.h"

namespace Preferences {

qint64 pNonReleaseVersion = 0;
QString pAppIconVersion;
qint64 pInfoWindowWidth = 450;
qint64 pMoreInfoSheetWidth = 450;
qint64 pConditionsForOpeningAiFile = 0;
bool pAllowOpeningInHigherVersion = false;
bool pAllowedToOpenInLowerVersion = false;
bool pActivateTheQuitButton = false;
bool pUseTimeLimit = true;
qint64 pTimeLimit = 3;
bool pIsNotDetectEPSCompatibleVer = true;

} // namespace Preferences
