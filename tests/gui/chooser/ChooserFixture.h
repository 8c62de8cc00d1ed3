#pragma once

// A made-up installation for the chooser window's tests: application
// bundles in a temporary folder, entered straight into the catalogue lists,
// their running state taken from a fake process list, and every other seam
// the window touches replaced by a fake.

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

#include "catalogue/IllustratorApp.h"
#include "catalogue/PhotoshopApp.h"
#include "mock/Fakes.h"
#include "mock/PlistFiles.h"
#include "mock/QtPrinters.h"
#include "mock/SettingsDefaults.h"
#include "platform/IconProvider.h"
#include "platform/qt/QtPicture.h"
#include "settings/Preferences.h"
#include "shell/MainMenuBar.h"
#include "support/StringEx.h"
#include "support/widgets/ProgressWheel.h"
#include "support/widgets/myListBox.h"
#include "texts/Texts.h"
#include "windows/chooser/InfoWindow.h"

class ChooserFixture : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_dir.isValid());
        if (fakeProcesses)
            useProcesses = std::make_unique<ProcessList::ScopedOverride>(&processes);
        SettingsDefaults::restore();
        clearCatalogue();
    }

    void TearDown() override {
        window.reset();
        clearCatalogue();
        useProcesses.reset();
        Texts::removeTranslator();
        SettingsDefaults::restore();
    }

    static void clearCatalogue() {
        IllustratorApp::AppClassALL.clear();
        IllustratorApp::AppClassALLIncludeBeta.clear();
        IllustratorApp::AppVerAllMajorAndMinor.clear();
        IllustratorApp::willBootAppClass.clear();
        IllustratorApp::LogText.clear();
        PhotoshopApp::AppClassALL.clear();
    }

    QString root() const { return m_dir.path(); }

    // The badge the window shows over the document icon: "stop", "caution",
    // or empty for none.
    static QString alertIconKind(const InfoWindow& w) {
        const QPixmap shown = w.Canvas2()->pixmap();
        if (shown.isNull())
            return QString();
        const QRgb colour = shown.toImage().pixel(shown.width() / 2, shown.height() / 2);
        if (colour == BadgeIcons::kStop.rgb())
            return QStringLiteral("stop");
        if (colour == BadgeIcons::kCaution.rgb())
            return QStringLiteral("caution");
        return QStringLiteral("unknown");
    }

    // The system's icons, with a stop and a caution badge told apart by
    // their colour.
    class BadgeIcons : public IconProvider {
    public:
        static inline const QColor kStop{200, 0, 0};
        static inline const QColor kCaution{250, 200, 0};
        PicturePtr fileIcon(const QString& path, int size) override {
            return m_system.fileIcon(path, size);
        }
        PicturePtr cautionIcon(int size) override { return filled(kCaution, size); }
        PicturePtr stopIcon(int size) override { return filled(kStop, size); }

    private:
        static PicturePtr filled(const QColor& colour, int size) {
            QPixmap pixmap(size, size);
            pixmap.fill(colour);
            return std::make_shared<QtPicture>(QIcon(pixmap));
        }
        IconProvider& m_system = IconProvider::instance();
    };

    // The heights of the area that holds the controls: the window's less
    // its menu bar and the room for the warning bubble.
    static int topHeight(const QWidget& w) {
        const auto* room = w.findChild<QWidget*>(QStringLiteral("BubbleSpace"));
        return MainMenuBar::barHeight(&w) + (room && !room->isHidden() ? room->maximumHeight() : 0);
    }
    static int contentHeight(const QWidget& w) { return w.height() - topHeight(w); }
    static int contentMinimumHeight(const QWidget& w) { return w.minimumHeight() - topHeight(w); }

    // A bundle folder with its executable, named by its Info.plist, as an
    // installed version has.
    QFileInfo makeBundle(const QString& folder, const QString& bundleName, const QString& exe) {
        const QString bundle =
            root() + QStringLiteral("/Applications/") + folder + QLatin1Char('/') + bundleName;
        EXPECT_TRUE(QDir().mkpath(bundle + QStringLiteral("/Contents/MacOS")));
        QFile file(bundle + QStringLiteral("/Contents/MacOS/") + exe);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        QFile plist(bundle + QStringLiteral("/Contents/Info.plist"));
        EXPECT_TRUE(plist.open(QIODevice::WriteOnly));
        plist.write(PlistFiles::toXml(QVariantMap{{QStringLiteral("CFBundleExecutable"), exe}}));
        return QFileInfo(bundle);
    }

    // Versions are entered in the order given (the catalogue's ascending
    // order); folder names with "Beta" or "Prerelease", in any letter case,
    // stand only in the list that includes them, as the catalogue scan does.
    IllustratorApp::AppClassPtr addIllustrator(const QString& folder, const QString& version) {
        auto app = std::make_shared<IllustratorApp::AppClass>();
        app->appPackege = makeBundle(folder, QStringLiteral("Adobe Illustrator.app"),
                                     QStringLiteral("Adobe Illustrator"));
        app->version = version;
        IllustratorApp::AppClassALLIncludeBeta.append(app);
        if (!StringEx::IsInStr(folder, QStringLiteral("Beta")) &&
            !StringEx::IsInStr(folder, QStringLiteral("Prerelease")))
            IllustratorApp::AppClassALL.append(app);
        return app;
    }

    PhotoshopApp::AppClassPtr addPhotoshop(const QString& folder, const QString& version) {
        auto app = std::make_shared<PhotoshopApp::AppClass>();
        app->appPackege =
            makeBundle(folder, folder + QStringLiteral(".app"), QStringLiteral("Adobe Photoshop"));
        app->version = version;
        PhotoshopApp::AppClassALL.append(app);
        return app;
    }

    static QString executableOf(const QFileInfo& bundle) {
        const QDir macos(bundle.absoluteFilePath() + QStringLiteral("/Contents/MacOS"));
        return macos.absoluteFilePath(macos.entryList(QDir::Files).value(0));
    }

    // Marks a version as running in the fake process list.
    void setRunning(const QFileInfo& bundle, bool running = true) {
        const QString exe = executableOf(bundle);
        processes.running.erase(
            std::remove_if(processes.running.begin(), processes.running.end(),
                           [&](const RunningProcess& p) { return p.executable == exe; }),
            processes.running.end());
        if (running)
            processes.running.append({m_nextPid++, exe});
    }

    // A document record as the reader would make it; the file exists.
    FileClassPtr document(const QString& name, const QString& created,
                          const QString& saved = QString(), qint64 mode = kModeNoWarning) {
        const QString path = root() + QStringLiteral("/docs/") + name;
        QDir().mkpath(root() + QStringLiteral("/docs"));
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("%!PS-Adobe-3.0\n");
        file.close();
        auto fc = std::make_shared<FileClass>();
        fc->File = QFileInfo(path);
        fc->Kind = QStringLiteral("Ai");
        fc->IsIllustratorFile = true;
        fc->AppName = QStringLiteral("Illustrator");
        fc->Determine_Created = created;
        fc->Determine_Saved = saved.isNull() ? created : saved;
        fc->InfoWindowMode = mode;
        fc->time_TotalSeconds = QStringLiteral("0.052");
        return fc;
    }

    FileClassPtr photoshopDocument(const QString& name) {
        FileClassPtr fc = document(name, QString(), QString(), kModeNotIllustratorFile);
        fc->Kind.clear();
        fc->IsIllustratorFile = false;
        fc->AppName = QStringLiteral("Photoshop");
        return fc;
    }

    // Creates the window the way the shell does before showing it.
    InfoWindow& open(const FileClassPtr& fc, bool showAlertIcon = true) {
        window = std::make_unique<InfoWindow>();
        closed = 0;
        QObject::connect(window.get(), &QDialog::finished, [this] { ++closed; });
        window->theFileClass = fc;
        window->showAlertIcon = showAlertIcon;
        window->SetView(false);
        return *window;
    }

    myListBox& list() { return *window->Listbox1(); }

    QStringList column(int c) {
        QStringList texts;
        for (int row = 0; row < list().rowCount(); ++row)
            texts.append(list().cellTextAt(row, c));
        return texts;
    }

    QList<bool> openableRows() {
        QList<bool> flags;
        for (int row = 0; row < list().rowCount(); ++row)
            flags.append(window->isRowOpenable(row));
        return flags;
    }

    FakeProcessList processes;
    FakeAlerts alerts;
    FakeClock clock;
    FakeAppHost host;
    FakeKeyboard keyboard;
    FakeShell shell;
    // Tests that run real programs use the system's process list instead.
    bool fakeProcesses = true;
    std::unique_ptr<ProcessList::ScopedOverride> useProcesses;
    Alerts::ScopedOverride useAlerts{&alerts};
    BadgeIcons badgeIcons;
    IconProvider::ScopedOverride useIcons{&badgeIcons};
    Clock::ScopedOverride useClock{&clock};
    AppHost::ScopedOverride useHost{&host};
    Keyboard::ScopedOverride useKeyboard{&keyboard};
    Shell::ScopedOverride useShell{&shell};

    std::unique_ptr<InfoWindow> window;
    // How often the window last opened has closed.
    int closed = 0;

private:
    QTemporaryDir m_dir;
    qint64 m_nextPid = 4000;
};
