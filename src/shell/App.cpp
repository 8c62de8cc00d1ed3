#include "shell/App.h"

#include <QApplication>
#include <QCoreApplication>

#include "platform/AppHost.h"
#include "shell/MyApplicationDelegate.h"

namespace {
class App* g_app = nullptr;
}

App::App() = default;

App::~App() {
    if (g_app == this)
        g_app = nullptr;
}

class App& App() {
    return *g_app;
}

void RegisterApp(class App* app) {
    g_app = app;
}

QFileInfo App::ExecutableFile() {
    return QFileInfo(AppHost::instance().executablePath());
}

void App::setFrontmost() {
    AppHost::instance().setFrontmost();
}

void App::OpenDocument(const QList<QFileInfo>& items) {
    Event_OpenDocument(items);
}

void App::Event_OpenDocument(const QList<QFileInfo>&) {}
void App::Event_Opening() {}
void App::Event_Closing() {}
void App::Event_MenuBarSelected() {}
bool App::_AppAbout_Action() {
    return true;
}
bool App::_AppPreferences_Action() {
    return true;
}
bool App::_HelpChangeLog_Action() {
    return true;
}
void App::setMenuLocalText() {}
void App::RunStart() {}
void App::showInfoWindow(const FileClassPtr&, bool) {}
qint64 App::SystemVer() {
    return 0;
}
void App::ShowAlertQuit(const QString&, const QString&, QObject*) {}
void App::ShowAlert2531() {}
void App::ShowAlert2200() {}
void App::ShowAlert2100(const QString&) {}
void App::_ApplicationAddMenuHandlers() {}
