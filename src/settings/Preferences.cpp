/*
 * Keeps the eleven settings globals in step with the JSON settings store. Raed creates the store
 * and then either deletes its file, when Option and Command are both held, or loads it and copies
 * each member that is present and of the right JSON type into its global. putValues copies every
 * global back before Record or Save writes, and both return early until Initialize has created
 * Prefs.
 */
#include "settings/Preferences.h"

#include <optional>

#include "platform/AppHost.h"
#include "platform/Keyboard.h"
#include "support/TextNumbers.h"

namespace Preferences {

std::shared_ptr<PrefsClass> Prefs;

namespace {

// A stored member is taken only when its JSON type fits the value: numbers
// for the integers (a fraction is truncated toward zero), true or false for
// the booleans, a string for the text. Anything else leaves the value as it
// is, and saving writes the value back in its proper type.
void take(const QString& key, qint64& value) {
    // Get throws when the key is absent; load calls this only after Has, so it never throws here.
    const QJsonValue member = Prefs->Get(key);
    if (!member.isDouble())
        return;
    const qint64 exact = member.toInteger();
    const double number = member.toDouble();
    // 12.0 passes this check and is taken as 12; 3.7 does not, so it goes to Truncated, and a
    // number Truncated cannot give leaves the default.
    if (static_cast<double>(exact) == number) {
        value = exact;
        return;
    }
    if (const std::optional<qint64> whole = TextNumbers::Truncated(number))
        value = *whole;
}

void take(const QString& key, bool& value) {
    const QJsonValue member = Prefs->Get(key);
    if (member.isBool())
        value = member.toBool();
}

void take(const QString& key, QString& value) {
    const QJsonValue member = Prefs->Get(key);
    if (member.isString())
        value = member.toString();
}

template <class T> void load(const char* key, T& value) {
    // The keys are plain ASCII names, so Latin-1 decoding suffices.
    const QString name = QString::fromLatin1(key);
    if (Prefs->Has(name))
        take(name, value);
}

} // namespace

void Initialize(const QString& appName) {
    Prefs = std::make_shared<PrefsClass>(appName);
}

void Raed() {
    Initialize(AppHost::instance().executableName());

    Keyboard& keyboard = Keyboard::instance();
    // Both modifiers must be held at start-up: the settings file is removed, nothing is loaded,
    // and the globals keep their defaults.
    if (keyboard.optionKey() && keyboard.commandKey()) {
        Prefs->Remove();
        return;
    }
    // A missing, unreadable or malformed file keeps every default.
    if (!Prefs->Load())
        return;

    load("NonReleaseVersion", pNonReleaseVersion);
    load("AppIconVersion", pAppIconVersion);
    load("InfoWindowWidth", pInfoWindowWidth);
    load("MoreInfoSheetWidth", pMoreInfoSheetWidth);
    load("ConditionsForOpeningAiFile", pConditionsForOpeningAiFile);
    load("AllowOpeningInHigherVersion", pAllowOpeningInHigherVersion);
    load("AllowedToOpenInLowerVersion", pAllowedToOpenInLowerVersion);
    load("ActivateTheQuitButton", pActivateTheQuitButton);
    load("UseTimeLimit", pUseTimeLimit);
    load("TimeLimit", pTimeLimit);
    load("IsNotDetectEPSCompatibleVer", pIsNotDetectEPSCompatibleVer);
}

namespace {

void putValues() {
    // The running build number is stored here, not the loaded pNonReleaseVersion.
    Prefs->Set(QStringLiteral("NonReleaseVersion"), AppHost::instance().nonReleaseVersion());
    Prefs->Set(QStringLiteral("AppIconVersion"), pAppIconVersion);
    Prefs->Set(QStringLiteral("InfoWindowWidth"), pInfoWindowWidth);
    Prefs->Set(QStringLiteral("MoreInfoSheetWidth"), pMoreInfoSheetWidth);
    Prefs->Set(QStringLiteral("ConditionsForOpeningAiFile"), pConditionsForOpeningAiFile);
    Prefs->Set(QStringLiteral("AllowOpeningInHigherVersion"), pAllowOpeningInHigherVersion);
    Prefs->Set(QStringLiteral("AllowedToOpenInLowerVersion"), pAllowedToOpenInLowerVersion);
    Prefs->Set(QStringLiteral("ActivateTheQuitButton"), pActivateTheQuitButton);
    Prefs->Set(QStringLiteral("UseTimeLimit"), pUseTimeLimit);
    Prefs->Set(QStringLiteral("TimeLimit"), pTimeLimit);
    Prefs->Set(QStringLiteral("IsNotDetectEPSCompatibleVer"), pIsNotDetectEPSCompatibleVer);
}

} // namespace

void Record() {
    if (!Prefs)
        return;
    putValues();
    Prefs->SaveQuietly();
}

void Save() {
    if (!Prefs)
        return;
    putValues();
    Prefs->Save();
}

} // namespace Preferences
