#pragma once

#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QTemporaryDir>
#include <QThread>

// An Xvfb server of a test's own, of the given screen size, optionally with
// the openbox window manager and the trayer system tray on it.
// TAVI_TEST_XVFB_DISPLAY names the display to use; otherwise the first free
// one from :90 on.
class XServer {
public:
    enum Parts { ServerOnly = 0, WindowManager = 1, Tray = 2 };

    explicit XServer(const QString& screen = QStringLiteral("1280x800x24"),
                     int parts = ServerOnly) {
        const QString xvfb = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
        if (xvfb.isEmpty())
            return;
        QList<int> candidates;
        if (qEnvironmentVariableIsSet("TAVI_TEST_XVFB_DISPLAY"))
            candidates.append(qEnvironmentVariableIntValue("TAVI_TEST_XVFB_DISPLAY"));
        else
            for (int n = 90; n < 130; ++n)
                candidates.append(n);
        for (const int n : candidates) {
            if (QFile::exists(QStringLiteral("/tmp/.X%1-lock").arg(n)))
                continue;
            m_server.start(xvfb, {QStringLiteral(":%1").arg(n), QStringLiteral("-screen"),
                                  QStringLiteral("0"), screen, QStringLiteral("-nolisten"),
                                  QStringLiteral("tcp")});
            if (!m_server.waitForStarted())
                return;
            const QString socket = QStringLiteral("/tmp/.X11-unix/X%1").arg(n);
            for (int waited = 0; waited < 60000; waited += 50) {
                if (QFile::exists(socket) && m_server.state() == QProcess::Running) {
                    m_display = QStringLiteral(":%1").arg(n);
                    break;
                }
                if (m_server.state() != QProcess::Running)
                    break; // taken meanwhile: the next one
                QThread::msleep(50);
            }
            if (!m_display.isEmpty())
                break;
            m_server.kill();
            m_server.waitForFinished();
        }
        if (!m_display.isEmpty() && (parts & WindowManager))
            startWindowManager();
        if (!m_display.isEmpty() && (parts & Tray))
            startTray();
    }
    ~XServer() {
        for (QProcess* process : {&m_tray, &m_manager, &m_server}) {
            if (process->state() != QProcess::NotRunning) {
                process->terminate();
                if (!process->waitForFinished(5000))
                    process->kill();
            }
        }
    }

    // Empty when no server could be started (or no window manager or tray,
    // when one was asked for).
    QString display() const { return m_display; }

private:
    QProcessEnvironment environment() const {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("DISPLAY"), m_display);
        return env;
    }

    // openbox runs its start-up command once it manages the screen: the
    // command leaves a file, and the server is ready when it is there.
    void startWindowManager() {
        const QString openbox = QStandardPaths::findExecutable(QStringLiteral("openbox"));
        if (openbox.isEmpty() || !m_dir.isValid()) {
            m_display.clear();
            return;
        }
        const QString ready = m_dir.filePath(QStringLiteral("ready"));
        m_manager.setProcessEnvironment(environment());
        m_manager.start(openbox, {QStringLiteral("--startup"), QStringLiteral("touch ") + ready});
        for (int waited = 0; waited < 60000; waited += 50) {
            if (QFile::exists(ready))
                return;
            if (m_manager.state() == QProcess::NotRunning)
                break;
            QThread::msleep(50);
        }
        m_display.clear();
    }

    // A tray at the screen's top right; it is ready once its window shows,
    // which xdotool waits for.
    void startTray() {
        const QString trayer = QStandardPaths::findExecutable(QStringLiteral("trayer"));
        const QString xdotool = QStandardPaths::findExecutable(QStringLiteral("xdotool"));
        if (trayer.isEmpty() || xdotool.isEmpty()) {
            m_display.clear();
            return;
        }
        m_tray.setProcessEnvironment(environment());
        m_tray.setStandardOutputFile(QProcess::nullDevice());
        m_tray.setStandardErrorFile(QProcess::nullDevice());
        m_tray.start(trayer,
                     {QStringLiteral("--edge"), QStringLiteral("top"), QStringLiteral("--align"),
                      QStringLiteral("right"), QStringLiteral("--widthtype"),
                      QStringLiteral("pixel"), QStringLiteral("--width"), QStringLiteral("64"),
                      QStringLiteral("--height"), QStringLiteral("24"),
                      QStringLiteral("--transparent"), QStringLiteral("false")});
        if (!m_tray.waitForStarted()) {
            m_display.clear();
            return;
        }
        QProcess search;
        search.setProcessEnvironment(environment());
        search.start(xdotool, {QStringLiteral("search"), QStringLiteral("--sync"),
                               QStringLiteral("--onlyvisible"), QStringLiteral("--class"),
                               QStringLiteral("trayer")});
        if (!search.waitForFinished(30000) || search.exitCode() != 0 ||
            m_tray.state() != QProcess::Running) {
            search.kill();
            search.waitForFinished();
            m_display.clear();
        }
    }

    QProcess m_server;
    QProcess m_manager;
    QProcess m_tray;
    QTemporaryDir m_dir;
    QString m_display;
};
