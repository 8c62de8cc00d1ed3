#pragma once

// A made-up Illustrator catalogue for the decision and queue tests: bundle
// folders on disk with the Info.plist and executable the running test reads, records in the
// catalogue lists, and a fake process list that runs whichever versions the
// test says.

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "QtPrinters.h"
#include "mock/PlistFiles.h"

#include "catalogue/IllustratorApp.h"
#include "catalogue/PhotoshopApp.h"
#include "catalogue/VersionText.h"
#include "mock/Fakes.h"
#include "mock/SettingsDefaults.h"
#include "settings/Preferences.h"

class CatalogueFixture : public ::testing::Test {
protected:
    void SetUp() override { resetCatalogue(); }
    void TearDown() override { resetCatalogue(); }

    static void resetCatalogue() {
        IllustratorApp::AppClassALL.clear();
        IllustratorApp::AppClassALLIncludeBeta.clear();
        IllustratorApp::AppVerAllMajorAndMinor.clear();
        IllustratorApp::willBootAppClass.clear();
        IllustratorApp::LogText.clear();
        PhotoshopApp::AppClassALL.clear();
        SettingsDefaults::restore();
    }

    // Adds an installed version as the scan would; call in ascending order.
    IllustratorApp::AppClassPtr install(const QString& version, bool beta = false) {
        const QString bundle =
            m_dir.path() + QStringLiteral("/Adobe Illustrator %1%2/Adobe Illustrator.app")
                               .arg(++m_count)
                               .arg(beta ? QStringLiteral(" (Beta)") : QString());
        writeBundle(bundle);
        auto app = std::make_shared<IllustratorApp::AppClass>();
        app->appPackege = QFileInfo(bundle);
        app->version = version;
        app->versionDouble = VersionText::sortKey(version);
        IllustratorApp::AppClassALLIncludeBeta.append(app);
        if (!beta) {
            IllustratorApp::AppClassALL.append(app);
            IllustratorApp::AppVerAllMajorAndMinor.append(VersionText::majorPart(version) + '.' +
                                                          VersionText::minorPart(version));
        }
        return app;
    }

    // The folders, the Info.plist that names the executable, and an empty
    // executable file: what the running test reads.
    static void writeBundle(const QString& bundle) {
        QDir().mkpath(bundle + QStringLiteral("/Contents/MacOS"));
        QFile plist(bundle + QStringLiteral("/Contents/Info.plist"));
        if (plist.open(QIODevice::WriteOnly))
            plist.write(PlistFiles::toXml(QVariantMap{
                {QStringLiteral("CFBundleExecutable"), QStringLiteral("Adobe Illustrator")}}));
        QFile exe(bundle + QStringLiteral("/Contents/MacOS/Adobe Illustrator"));
        exe.open(QIODevice::WriteOnly);
    }

    void run(const IllustratorApp::AppClassPtr& app) {
        processes.running.append(
            {++m_pid, app->appPackege.absoluteFilePath() +
                          QStringLiteral("/Contents/MacOS/Adobe Illustrator")});
    }

    // Unrelated processes, for a process list of realistic length.
    void addNoise(int count) {
        for (int i = 0; i < count; ++i)
            processes.running.append({++m_pid, QStringLiteral("/usr/lib/x/bin/daemon%1").arg(i)});
    }

    FakeProcessList processes;
    FakeKeyboard keyboard;
    FakeClock clock;
    FakeShell shell;

private:
    QTemporaryDir m_dir;
    int m_count = 0;
    qint64 m_pid = 1000;
    ProcessList::ScopedOverride m_useProcesses{&processes};
    Keyboard::ScopedOverride m_useKeyboard{&keyboard};
    Clock::ScopedOverride m_useClock{&clock};
    Shell::ScopedOverride m_useShell{&shell};
};
