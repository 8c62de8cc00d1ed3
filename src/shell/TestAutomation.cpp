/*
 * When TAVI_AI_TEST_AUTOCLOSE is set, alerts are replaced by a service that logs each one and
 * answers it with its action button, and a poller checks every 25 ms for a visible modal
 * InfoWindow, logs it once and rejects it after a delay or once a release file exists. Output goes
 * through log, which writes only after installIfRequested has run.
 */
#include "shell/TestAutomation.h"

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QTimer>

#include <atomic>
#include <cstdio>

#include "platform/Alerts.h"
#include "windows/chooser/InfoWindow.h"

namespace TestAutomation {

namespace {

// Stays false until installIfRequested sets it, so log writes nothing before then.
std::atomic<bool> g_active{false};

class LoggingAlerts final : public Alerts {
public:
    void messageBox(const QString& text) override { log(QStringLiteral("message: ") + text); }
    DialogButton showDialog(const MessageDialogSpec& spec) override {
        QString line =
            QStringLiteral("alert: ") + spec.message + QStringLiteral(" | ") + spec.explanation;
        // Carriage returns become spaces so that each alert stays on one log line.
        line.replace(QChar(13), QLatin1Char(' '));
        log(line);
        return DialogButton::Action;
    }
};

// Watches for modal chooser windows and cancels them when the test allows.
class ChooserCloser final : public QObject {
public:
    ChooserCloser() {
        m_delayMs = qEnvironmentVariableIntValue("TAVI_AI_TEST_AUTOCLOSE");
        m_release = qEnvironmentVariable("TAVI_AI_TEST_RELEASE");
        auto* timer = new QTimer(this);
        connect(timer, &QTimer::timeout, this, [this] { poll(); });
        timer->start(25);
    }

private:
    void poll() {
        auto* window = qobject_cast<InfoWindow*>(QApplication::activeModalWidget());
        // When the active modal widget is no InfoWindow, the top-level widgets are scanned; the
        // last visible modal one found wins.
        if (!window) {
            const auto widgets = QApplication::topLevelWidgets();
            for (QWidget* widget : widgets) {
                auto* candidate = qobject_cast<InfoWindow*>(widget);
                if (candidate && candidate->isVisible() && candidate->isModal())
                    window = candidate;
            }
        }
        if (!window)
            return;
        // A new window is logged once and restarts the timer; being a QPointer, m_seen reads as
        // null once its window is destroyed.
        if (window != m_seen) {
            m_seen = window;
            m_shown.start();
            const FileClassPtr fc = window->theFileClass;
            log(QStringLiteral("chooser: %1 mode=%2")
                    .arg(fc ? fc->File.fileName() : QString())
                    .arg(fc ? fc->InfoWindowMode : -1));
        }
        // Without a release file the delay applies: with 300, rejection comes on the first poll at
        // or after 300 ms; a non-numeric value gives 0, so the first poll rejects.
        const bool released =
            m_release.isEmpty() ? m_shown.elapsed() >= m_delayMs : QFileInfo::exists(m_release);
        if (!released)
            return;
        // Cleared first so that a window shown again is logged and timed anew.
        m_seen = nullptr;
        window->reject();
    }

    int m_delayMs = 0;
    QString m_release;
    QPointer<InfoWindow> m_seen;
    QElapsedTimer m_shown;
};

} // namespace

bool installIfRequested() {
    if (!qEnvironmentVariableIsSet("TAVI_AI_TEST_AUTOCLOSE"))
        return false;
    g_active = true;
    static LoggingAlerts alerts;
    Alerts::install(&alerts);
    new ChooserCloser; // lives as long as the process
    log(QStringLiteral("started"));
    return true;
}

void log(const QString& line) {
    if (!g_active)
        return;
    const QString path = qEnvironmentVariable("TAVI_AI_TEST_LOG");
    const QByteArray bytes = line.toUtf8() + '\n';
    if (path.isEmpty()) {
        std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stderr);
        return;
    }
    QFile file(path);
    // When the file cannot be opened the line is dropped silently.
    if (file.open(QIODevice::Append))
        file.write(bytes);
}

} // namespace TestAutomation
