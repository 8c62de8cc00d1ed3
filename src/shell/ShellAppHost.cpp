#include "shell/ShellAppHost.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QWidget>

#include <cstdio>
#include <unistd.h>

#include "shell/ProgramInfo.h"

ShellAppHost::ShellAppHost(std::function<void()> closing, std::function<void()> beforeExit)
    : m_closing(std::move(closing)), m_beforeExit(std::move(beforeExit)) {}

QString ShellAppHost::executableName() {
    return QFileInfo(executablePath()).fileName();
}

QString ShellAppHost::executablePath() {
    return QCoreApplication::applicationFilePath();
}

QString ShellAppHost::resourcesFolder() {
    return QDir::cleanPath(QFileInfo(executablePath()).absolutePath() +
                           QStringLiteral("/../Resources"));
}

qint64 ShellAppHost::nonReleaseVersion() {
    return ProgramInfo::kNonReleaseVersion;
}

void ShellAppHost::runClosing() {
    if (m_closed)
        return;
    m_closed = true;
    if (m_closing)
        m_closing();
}

void ShellAppHost::quit(int exitCode) {
    runClosing();
    if (m_beforeExit)
        m_beforeExit();
    std::fflush(stdout);
    std::fflush(stderr);
    // The settings are saved; a nested event loop (a modal chooser window)
    // must not carry on with the batch after a quit, so the process ends here.
    ::_exit(exitCode);
}

namespace {

// A window the user works in: a document window or a dialog, not a pop-up,
// a tool tip, a bubble or the tray icon's own small window (which asks the
// window manager to leave it alone).
bool isUsersWindow(const QWidget* widget) {
    if (!widget->isWindow() || widget->windowFlags().testFlag(Qt::BypassWindowManagerHint))
        return false;
    const Qt::WindowType type = widget->windowType();
    return type == Qt::Window || type == Qt::Dialog || type == Qt::Sheet;
}

// Un-minimises the window and the windows it hangs from, the outermost first:
// a sheet or alert comes back only with its window.
void restore(QWidget* window) {
    if (QWidget* owner = window->parentWidget())
        restore(owner->window());
    if (window->isMinimized())
        window->setWindowState(window->windowState() & ~Qt::WindowMinimized);
}

} // namespace

void ShellAppHost::setFrontmost() {
    QWidget* window = QApplication::activeModalWidget();
    if (!window)
        window = QApplication::activeWindow();
    if (!window) {
        for (QWidget* candidate : QApplication::topLevelWidgets()) {
            if (candidate->isVisible() && isUsersWindow(candidate)) {
                window = candidate;
                break;
            }
        }
    }
    if (window) {
        restore(window);
        window->raise();
        window->activateWindow();
    }
}
