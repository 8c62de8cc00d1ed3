#pragma once

// A temporary applications folder with Illustrator and Photoshop bundles
// whose executable is the test program fake_app. Install it as the
// applications folder of a test with
//     TestBundles bundles;
//     ApplicationsFolder::ScopedOverride useFolder(&bundles.folder());
// Every process that runs from the folder is killed when the helper goes.

#include <QFileInfo>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QVariantMap>

#include <memory>

#include "platform/ApplicationsFolder.h"

class TestBundles {
public:
    enum class PlistFormat { Xml, Binary, None };

    // Everything about one bundle; addBundle builds it.
    struct Spec {
        QString folder; // folder in the applications folder
        QString bundleName = QStringLiteral("Adobe Illustrator.app");
        QString version; // CFBundleVersion; empty = key left out
        PlistFormat format = PlistFormat::Xml;
        QString executable = QStringLiteral("Adobe Illustrator"); // empty = no CFBundleExecutable
        bool copyExecutable = true; // copy fake_app into Contents/MacOS
        QVariantMap extraKeys;      // further Info.plist keys
        QStringList resources;      // empty files in Contents/Resources
    };

    TestBundles();
    ~TestBundles();
    TestBundles(const TestBundles&) = delete;
    TestBundles& operator=(const TestBundles&) = delete;

    // The applications folder, and a seam object that answers with it.
    QString path() const;
    ApplicationsFolder& folder();

    QFileInfo addBundle(const Spec& spec);
    // An "Adobe Illustrator.app" in the given folder (e.g. "Adobe Illustrator 2024").
    QFileInfo addIllustrator(const QString& folder, const QString& version,
                             PlistFormat format = PlistFormat::Xml);
    // A Photoshop bundle; productVersion, when given, becomes "Adobe Product Version".
    QFileInfo addPhotoshop(const QString& folder, const QString& bundleName, const QString& version,
                           const QString& productVersion = QString(),
                           PlistFormat format = PlistFormat::Xml);

    // The executable inside a bundle (Contents/MacOS/<name>).
    static QString executableOf(const QFileInfo& bundle);
    // The fake_app program that bundles get as their executable.
    static QString fakeAppPath();

    // Starts the bundle's executable (detached) and waits until it has
    // recorded its start; returns its process id, 0 on failure.
    qint64 start(const QFileInfo& bundle, const QStringList& arguments = {});
    // Asks every process running from the bundle to quit (SIGTERM) and waits
    // up to timeoutMs for them to end; true when none runs any more.
    bool stop(const QFileInfo& bundle, int timeoutMs = 60000);
    // Process ids running from the bundle now.
    QList<qint64> runningPids(const QFileInfo& bundle) const;
    // Makes the bundle's fake_app ignore SIGTERM (for quit time-outs).
    void setRefuseQuit(const QFileInfo& bundle, bool refuse);

    // The starts the bundle's executable recorded, oldest first: each with
    // "pid", "exe" and "args".
    QList<QJsonObject> launches(const QFileInfo& bundle) const;
    // Just the argument lists of those starts.
    QList<QStringList> launchArguments(const QFileInfo& bundle) const;
    // The argument lists once every program that starts the bundle has
    // ended: each running stand-in has been started by then and runs until
    // told to quit, so this waits until each has recorded its start.
    QList<QStringList> settledLaunchArguments(const QFileInfo& bundle) const;
    // Waits until the bundle has recorded at least count starts.
    bool waitForLaunches(const QFileInfo& bundle, int count, int timeoutMs = 60000) const;

    // True while the process exists and has not ended (a zombie has).
    static bool alive(qint64 pid);
    // Whether a running stand-in was left alone: waits until it sleeps in
    // its wait for a quit request (true) or has ended (false). A quit
    // request sent before the call is never missed: a stand-in that takes
    // one ends instead of waiting again (unless it refuses to quit).
    static bool untouched(qint64 pid);

    // Kills (SIGKILL) every process whose executable lies in the folder.
    void killAll();

private:
    QTemporaryDir m_dir;
    std::unique_ptr<ApplicationsFolder> m_folder;
};
