/*
 * Shared fixture for the shell GUI tests. waitUntil drives the Qt event loop until a condition
 * holds or a deadline passes. ShellTest fakes every platform service through ScopedOverride
 * members that exist before SetUp runs. SetUp then resets the data home, settings and the static
 * app lists, and builds and registers an App. installIllustrator lays out a fake app bundle under
 * the temporary applications folder for the tests to find.
 */
#pragma once

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "catalogue/IllustratorApp.h"
#include "catalogue/PhotoshopApp.h"
#include "mock/Fakes.h"
#include "mock/SettingsDefaults.h"
#include "mock/TestEnvironment.h"
#include "settings/Preferences.h"
#include "shell/App.h"
#include "texts/Texts.h"

// Runs the event loop until done() holds or ms have passed.
template <class Done> bool waitUntil(Done done, int ms = 3000) {
    // Events are pumped in 20 ms slices until the deadline.
    QDeadlineTimer deadline(ms);
    while (!done() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    // done() is checked once more here, so a condition that came true just as the deadline expired
    // still counts as met.
    return done();
}

// An application object with every platform service faked: alerts are
// recorded, quits are recorded, shell commands answer from the test.
class ShellTest : public ::testing::Test {
protected:
    void SetUp() override {
        TestEnvironment::freshDataHome();
        SettingsDefaults::restore();
        // These lists are static, so clearing them keeps apps found by one test out of the next.
        IllustratorApp::AppClassALL.clear();
        IllustratorApp::AppClassALLIncludeBeta.clear();
        PhotoshopApp::AppClassALL.clear();
        // Only commands starting with sw_vers get output, e.g. "10.15\n" by default; any other
        // command gets a default Result.
        shell.respond = [this](const QString& command) {
            Shell::Result result;
            if (command.startsWith(QLatin1String("sw_vers")))
                result.output = systemVersion + QLatin1Char('\n');
            return result;
        };
        // The App is built only after the fakes and the shell responder are in place.
        app = std::make_unique<class App>();
        RegisterApp(app.get());
    }
    void TearDown() override {
        // The app is released while the overrides still point at live fakes.
        app.reset();
        Texts::removeTranslator();
    }

    // An installed Illustrator release (or Beta) reporting version.
    void installIllustrator(const QString& folder, const QString& version, bool withIcons = false) {
        // For folder "X" this gives <apps>/X/Adobe Illustrator.app/Contents.
        const QString contents = apps.path() + QLatin1Char('/') + folder +
                                 QStringLiteral("/Adobe Illustrator.app/Contents");
        QDir().mkpath(contents + QStringLiteral("/MacOS"));
        QFile plist(contents + QStringLiteral("/Info.plist"));
        ASSERT_TRUE(plist.open(QIODevice::WriteOnly));
        plist.write("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>"
                    "<key>CFBundleVersion</key><string>" +
                    version.toUtf8() + "</string></dict></plist>\n");
        if (withIcons) {
            QDir().mkpath(contents + QStringLiteral("/Resources"));
            for (const char* icon : {"ai_ai_primary.icns", "ai_eps.icns"}) {
                QFile file(contents + QStringLiteral("/Resources/") + QLatin1String(icon));
                ASSERT_TRUE(file.open(QIODevice::WriteOnly));
                file.write("icns");
            }
        }
    }

    QStringList dialogMessages() const {
        QStringList messages;
        for (const MessageDialogSpec& spec : alerts.dialogs)
            messages.append(spec.message);
        return messages;
    }

    QTemporaryDir apps;
    QString systemVersion = QStringLiteral("10.15");
    FakeAlerts alerts;
    FakeAppHost host;
    FakeShell shell;
    FakeKeyboard keyboard;
    FakeApplicationsFolder folder{apps.path()};
    // The overrides are declared after the fakes they point to, so they are destroyed first.
    Alerts::ScopedOverride useAlerts{&alerts};
    AppHost::ScopedOverride useHost{&host};
    Shell::ScopedOverride useShell{&shell};
    Keyboard::ScopedOverride useKeyboard{&keyboard};
    ApplicationsFolder::ScopedOverride useFolder{&folder};
    std::unique_ptr<class App> app;
};
