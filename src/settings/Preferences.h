#pragma once

#include <QString>

#include <memory>

#include "settings/PrefsClass.h"

// The eleven settings values, held for the whole run. Every part of the
// program reads and assigns them directly; they reach the settings file
// through Preferences::Save at quit (and Preferences::Record).
namespace Preferences {

extern qint64 pNonReleaseVersion;          // "NonReleaseVersion", 0
extern QString pAppIconVersion;            // "AppIconVersion", empty
extern qint64 pInfoWindowWidth;            // "InfoWindowWidth", 450
extern qint64 pMoreInfoSheetWidth;         // "MoreInfoSheetWidth", 450
extern qint64 pConditionsForOpeningAiFile; // "ConditionsForOpeningAiFile", 0
extern bool pAllowOpeningInHigherVersion;  // "AllowOpeningInHigherVersion", false
extern bool pAllowedToOpenInLowerVersion;  // "AllowedToOpenInLowerVersion", false
extern bool pActivateTheQuitButton;        // "ActivateTheQuitButton", false
extern bool pUseTimeLimit;                 // "UseTimeLimit", true
extern qint64 pTimeLimit;                  // "TimeLimit", 3 (seconds)
extern bool pIsNotDetectEPSCompatibleVer;  // "IsNotDetectEPSCompatibleVer", true

// The settings store; null until Initialize (Raed at start-up) creates it.
extern std::shared_ptr<PrefsClass> Prefs;

// Creates a new store for appName and makes it Prefs.
void Initialize(const QString& appName);

// Start-up: creates the store and loads the file, or deletes it when Option
// and Command are held.
void Raed();

// During the run: writes the eleven values as Save does, without a message
// when that fails (the save at quit tries again and reports). For a value
// that must outlast a run that ends abruptly.
void Record();

// Quit: writes the eleven values to the settings file ("NonReleaseVersion"
// receives the running build number); does nothing without a store.
void Save();

} // namespace Preferences
