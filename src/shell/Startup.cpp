#include "shell/Startup.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QIcon>
#include <QLocale>
#include <QTimer>

#include <cstdio>

#include "platform/AppHost.h"
#include "shell/App.h"
#include "shell/AppleEvent.h"
#include "shell/FileTypeGroup1.h"
#include "shell/MainMenuBar.h"
#include "shell/ShellAppHost.h"
#include "shell/SingleInstance.h"
#include "shell/TestAutomation.h"
#include "support/widgets/DesktopServices.h"
#include "texts/Texts.h"

namespace Startup {

namespace {

QList<QFileInfo> toItems(const QStringList& paths) {
    QList<QFileInfo> items;
    for (const QString& path : paths)
        items.append(QFileInfo(path));
    return items;
}

} // namespace

int run(int argc, char** argv) {
    // High-resolution drawing is on by default in Qt 6, and the widgets
    // follow the system's light or dark appearance.
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral(TAVI_APP_NAME));
    QApplication::setApplicationVersion(App::ShortVersion());
    // The program quits when its run is done, not when a window closes.
    QApplication::setQuitOnLastWindowClosed(false);
    const QString icon = QDir::cleanPath(QApplication::applicationDirPath() +
                                         QStringLiteral("/../Resources/AppIcon.png"));
    if (QFileInfo::exists(icon))
        QApplication::setWindowIcon(QIcon(icon));

    // The documents of the command line, as the open request of this start.
    QStringList paths;
    const QStringList arguments = QApplication::arguments();
    for (qsizetype i = 1; i < arguments.size(); ++i)
        paths.append(QFileInfo(arguments.at(i)).absoluteFilePath());

    SingleInstance instance;
    switch (instance.start(paths)) {
    case SingleInstance::Outcome::HandedOff:
        return 0;
    case SingleInstance::Outcome::Failed:
        if (!instance.socketPath().isEmpty() && QFileInfo::exists(instance.socketPath())) {
            std::fprintf(stderr, "%s: the running instance did not take the documents (%s)\n",
                         TAVI_APP_NAME, qPrintable(instance.errorString()));
            return 1;
        }
        // No private folder: run on our own, without the hand-over.
        break;
    case SingleInstance::Outcome::Primary:
        break;
    }

    Texts::installTranslator(QLocale::system());
    _InitFileTypes();

    class App app;
    RegisterApp(&app);
    TheMainMenuBar();
    app._ApplicationAddMenuHandlers();

    DesktopServices::install();
    static ShellAppHost host([&app] { app.Event_Closing(); }, [&instance] { instance.stop(); });
    AppHost::install(&host);
    TestAutomation::installIfRequested();

    // Open requests that arrive before the opening work has finished wait
    // for it, so that documents always find the settings and catalogues.
    bool opened = false;
    QList<QStringList> waiting;
    QObject::connect(
        &instance, &SingleInstance::documentsReceived, &app, [&](const QStringList& received) {
            TestAutomation::log(QStringLiteral("handed over: %1").arg(received.size()));
            if (!opened) {
                waiting.append(received);
                return;
            }
            if (received.isEmpty()) {
                app.setFrontmost();
                return;
            }
            app.deliver(AppleEvent::openDocuments(toItems(received)));
        });
    QObject::connect(&application, &QCoreApplication::aboutToQuit, &app, [] { host.runClosing(); });

    QTimer::singleShot(0, &app, [&] {
        app.Event_Opening();
        opened = true;
        if (!paths.isEmpty())
            app.deliver(AppleEvent::openDocuments(toItems(paths)));
        for (const QStringList& received : std::as_const(waiting)) {
            if (!received.isEmpty())
                app.deliver(AppleEvent::openDocuments(toItems(received)));
        }
        waiting.clear();
    });

    const int code = QApplication::exec();
    instance.stop();
    return code;
}

} // namespace Startup
