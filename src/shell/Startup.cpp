#include "shell/Startup.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QTimer>

#include <cstdio>
#include <functional>

#include "outside/WalkAhead.h"
#include "platform/AppHost.h"
#include "platform/Automation.h"
#include "platform/RecentProcesses.h"
#include "platform/XmpToolkit.h"
#include "platform/qt/DeferredIconEngine.h"
#include "platform/qt/QtAlerts.h"
#include "platform/qt/QtDocumentIcons.h"
#include "platform/qt/QtIconProvider.h"
#include "platform/qt/QtKeyboard.h"
#include "shell/App.h"
#include "shell/DisplayCheck.h"
#include "shell/FileTypeGroup1.h"
#include "shell/MainMenuBar.h"
#include "shell/ShellAppHost.h"
#include "shell/TerminationSignals.h"
#include "shell/WindowWithoutTray.h"
#include "shell/instance/OpenRequestIntake.h"
#include "shell/instance/SingleInstance.h"
#include "shell/instance/StartsUnderWay.h"
#include "texts/Texts.h"

namespace Startup {

void installDesktopServices() {
    static QtAlerts alerts;
    static QtKeyboard keyboard;
    static QtIconProvider icons;
    static QtDocumentIcons documentIcons;
    Alerts::install(&alerts);
    Keyboard::install(&keyboard);
    IconProvider::install(&icons);
    DocumentIcons::install(&documentIcons);
}

int run(char** argv, const TaviDoorState& door) {
    // Who runs the documents was settled by the front door, before the
    // application was loaded; the instance takes over what it holds, and
    // the walk of the process list the door began meanwhile.
    RecentProcesses::adoptWalkAhead(std::unique_ptr<WalkAhead>(door.walkAhead));
    QCoreApplication::setApplicationName(QStringLiteral(TAVI_APP_NAME));
    SingleInstance instance(QFile::decodeName(door.folder));
    const SingleInstance::Outcome outcome = instance.adopt(door);
    // Later starts of the program hand their documents over to the
    // instance: it watches for them from here on, before its first walk of
    // the process list.
    if (outcome == SingleInstance::Outcome::Primary)
        RecentProcesses::watchStarts();
    const bool noDocuments = door.documentCount == 0;

    // Without a display nothing can be shown, and nothing has been handed
    // over to this start yet (it serves only once its windows can be made):
    // it says so and ends, and the lock goes with it.
    const QString noDisplay = DisplayCheck::missing();
    if (!noDisplay.isEmpty()) {
        std::fprintf(stderr, "%s: no display to show its windows on (%s)%s\n", TAVI_APP_NAME,
                     qPrintable(noDisplay), noDocuments ? "" : "; the documents were not opened");
        return 1;
    }

    if (outcome == SingleInstance::Outcome::Alone)
        std::fprintf(stderr, "%s: opening the documents on its own: %s\n", TAVI_APP_NAME,
                     qPrintable(instance.errorString()));

    StartsUnderWay startsUnderWay(QFile::encodeName(instance.folder()), instance.formerHolders(),
                                  [&instance](qint64 pid) { return instance.hasReached(pid); });

    // Qt is given the program's name alone: every argument after it is a
    // document, even one that looks like a Qt option (-style, -platform).
    int qtArgc = 1;
    QApplication application(qtArgc, argv);
    QApplication::setApplicationVersion(App::ShortVersion());
    // The program quits when its run is done, not when a window closes.
    QApplication::setQuitOnLastWindowClosed(false);
    const QString icon = QDir::cleanPath(QApplication::applicationDirPath() +
                                         QStringLiteral("/../Resources/AppIcon.png"));
    if (QFileInfo::exists(icon))
        QApplication::setWindowIcon(DeferredIconEngine::fromFile(icon));

    TerminationSignals::install();
    const bool serving = outcome == SingleInstance::Outcome::Primary && instance.serve();
    if (outcome == SingleInstance::Outcome::Primary && !serving) {
        std::fprintf(stderr, "%s: later starts cannot hand over their documents (%s)\n",
                     TAVI_APP_NAME, qPrintable(instance.errorString()));
        RecentProcesses::stopWatchingStarts();
    }

    Texts::installTranslator(QLocale::system());
    _InitFileTypes();

    class App app;
    RegisterApp(&app);
    WindowMenuBar::install(&TheMainMenuBar());
    app._ApplicationAddMenuHandlers();
    // Starts made at the same moment, as a file manager makes one per
    // document, hand over to the instance up to a few hundred milliseconds
    // apart. The instance waits for those still on their way before its
    // launches, so that their documents join its one launch per version; a
    // run that nobody can hand over to has nobody to wait for.
    OpenRequestIntake intake(
        app, &instance.inbox(),
        serving ? OpenRequestIntake::StartsQuestion([&startsUnderWay, logged = false](
                                                        StartsUnderWay::Look look) mutable {
            const bool any = startsUnderWay.any(look);
            if (any && !logged)
                Automation::instance().note(QStringLiteral("waiting for starts on their way"));
            logged = logged || any;
            return any;
        })
                : nullptr);
    app.setOpenRequests(&intake);

    installDesktopServices();
    // The host refers to this function's objects: it serves only while they
    // live, and the default one from its end on.
    // The process ends without its static objects' destructors: the XMP
    // reader is ended here, so that nothing of it stays behind.
    ShellAppHost host([&app] { app.Event_Closing(); },
                      [&instance] {
                          instance.stop();
                          XmpToolkit::instance().end();
                      });
    const AppHost::ScopedOverride useHost(&host);
    Automation::loadIfNamed();

    // Requests wait in the inbox until the opening work has finished, so
    // that documents always find the settings and catalogues. From then on
    // a hand-off is delivered as soon as the event loop runs (idle, or in a
    // window); a run busy outside it picks requests up between documents.
    bool opened = false;
    // Noted on the serving thread, as the request arrives.
    QObject::connect(
        &instance, &SingleInstance::requestPosted, &instance,
        [](qsizetype count) {
            Automation::instance().note(QStringLiteral("handed over: %1").arg(count));
        },
        Qt::DirectConnection);
    QObject::connect(&instance, &SingleInstance::requestPosted, &app, [&](qsizetype) {
        if (opened)
            intake.pickUp();
    });
    QObject::connect(&application, &QCoreApplication::aboutToQuit, &app,
                     [&host] { host.runClosing(); });

    QTimer::singleShot(0, &app, [&] {
        app.Event_Opening();
        opened = true;
        intake.pickUp();
        WindowWithoutTray::offer(app);
    });

    const int code = QApplication::exec();
    instance.stop();
    XmpToolkit::instance().end();
    return code;
}

} // namespace Startup
