// Fuzz target of the settings file: loading any bytes as the settings, saving
// them at quit and loading the saved file again must give the same values
// and the same members, without a failure on the second load.
#include <QDir>
#include <QFile>
#include <QJsonObject>
#include <QTemporaryDir>

#include <cstdint>
#include <cstdlib>
#include <tuple>

#include "mock/SettingsDefaults.h"
#include "platform/Alerts.h"
#include "platform/AppHost.h"
#include "platform/Keyboard.h"
#include "settings/Preferences.h"

namespace {

class CountingAlerts final : public Alerts {
public:
    void messageBox(const QString&) override { ++messages; }
    DialogButton showDialog(const MessageDialogSpec&) override { return DialogButton::Action; }
    int messages = 0;
};

class NoKeys final : public Keyboard {
public:
    bool commandKey() override { return false; }
    bool optionKey() override { return false; }
};

class Host final : public AppHost {
public:
    QString executableName() override { return QStringLiteral("Tavi Ai"); }
    QString executablePath() override { return {}; }
    QString resourcesFolder() override { return {}; }
    qint64 nonReleaseVersion() override { return 190; }
    void quit(int) override {}
    void setFrontmost() override {}
};

void check(bool condition) {
    if (!condition)
        std::abort();
}

auto values() {
    using namespace Preferences;
    return std::make_tuple(pAppIconVersion, pInfoWindowWidth, pMoreInfoSheetWidth,
                           pConditionsForOpeningAiFile, pAllowOpeningInHigherVersion,
                           pAllowedToOpenInLowerVersion, pActivateTheQuitButton, pUseTimeLimit,
                           pTimeLimit, pIsNotDetectEPSCompatibleVer);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static QTemporaryDir home;
    static const bool isolated = qputenv("XDG_DATA_HOME", QFile::encodeName(home.path()));
    static CountingAlerts alerts;
    static NoKeys keys;
    static Host host;
    static Alerts::ScopedOverride useAlerts(&alerts);
    static Keyboard::ScopedOverride useKeys(&keys);
    static AppHost::ScopedOverride useHost(&host);
    check(isolated);

    // A fresh folder for each input: the copies kept of unreadable files
    // would otherwise pile up across inputs.
    const QString folder = home.path() + QStringLiteral("/Tavi Ai");
    QDir(folder).removeRecursively();
    QDir().mkpath(folder);
    {
        QFile file(folder + QStringLiteral("/Tavi Ai.pref"));
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return 0;
        file.write(reinterpret_cast<const char*>(data), static_cast<qint64>(size));
    }

    SettingsDefaults::restore();
    alerts.messages = 0;
    Preferences::Raed();
    const bool loaded = alerts.messages == 0;
    const auto first = values();
    Preferences::Save();
    check(alerts.messages == (loaded ? 0 : 1)); // saving never fails here
    const QJsonObject saved = Preferences::Prefs->mPrefs;

    SettingsDefaults::restore();
    Preferences::Raed();
    check(alerts.messages == (loaded ? 0 : 1)); // the saved file always loads
    check(values() == first);
    check(Preferences::pNonReleaseVersion == 190);
    check(Preferences::Prefs->mPrefs == saved);
    return 0;
}
