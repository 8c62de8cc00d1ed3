#include "shell/WindowWithoutTray.h"

#include <QApplication>
#include <QEvent>
#include <QSystemTrayIcon>
#include <QWidget>

#include "shell/App.h"
#include "support/Globals.h"
#include "windows/preferences/PreferencesWindow.h"

namespace WindowWithoutTray {

namespace {

// Ends the program when the last of its windows is gone, as long as no
// document has arrived.
class EndWithTheWindows final : public QObject {
public:
    explicit EndWithTheWindows(class App& app) : QObject(&app), m_app(app) {
        qApp->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Hide && watched->isWidgetType() &&
            static_cast<QWidget*>(watched)->isWindow())
            // Judged once the window's closing is done.
            QMetaObject::invokeMethod(this, &EndWithTheWindows::judge, Qt::QueuedConnection);
        return QObject::eventFilter(watched, event);
    }

private:
    void judge() {
        if (m_app.countDrop > 0) {
            // A run is under way (or done): its end ends the program.
            qApp->removeEventFilter(this);
            deleteLater();
            return;
        }
        const auto windows = QApplication::topLevelWidgets();
        for (const QWidget* window : windows) {
            const Qt::WindowType type = window->windowType();
            if (window->isVisible() && type != Qt::Popup && type != Qt::ToolTip)
                return;
        }
        qApp->removeEventFilter(this);
        Globals::AppQuit();
    }

    class App& m_app;
};

} // namespace

bool offer(class App& app) {
    if (app.countDrop > 0 || QSystemTrayIcon::isSystemTrayAvailable())
        return false;
    new EndWithTheWindows(app);
    ThePreferencesWindow()->Show();
    return true;
}

} // namespace WindowWithoutTray
