#pragma once

#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QTemporaryDir>
#include <QThread>

// An Xvfb server of a test's own, of the given screen size, optionally with
// the openbox window manager on it. TAVI_TEST_XVFB_DISPLAY names the display
// to use; otherwise the first free one from :90 on.
class XServer {
public:
    explicit XServer(const QString& screen = QStringLiteral("1280x800x24"),
                     bool windowManager = false) {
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
            for (int waited = 0; waited < 10000; waited += 50) {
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
        if (!m_display.isEmpty() && windowManager)
            startWindowManager();
    }
    ~XServer() {
        for (QProcess* process : {&m_manager, &m_server}) {
            if (process->state() != QProcess::NotRunning) {
                process->terminate();
                if (!process->waitForFinished(5000))
                    process->kill();
            }
        }
    }

    // Empty when no server could be started (or no window manager, when one
    // was asked for).
    QString display() const { return m_display; }

private:
    // openbox runs its start-up command once it manages the screen: the
    // command leaves a file, and the server is ready when it is there.
    void startWindowManager() {
        const QString openbox = QStandardPaths::findExecutable(QStringLiteral("openbox"));
        if (openbox.isEmpty() || !m_dir.isValid()) {
            m_display.clear();
            return;
        }
        const QString ready = m_dir.filePath(QStringLiteral("ready"));
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("DISPLAY"), m_display);
        m_manager.setProcessEnvironment(env);
        m_manager.start(openbox, {QStringLiteral("--startup"), QStringLiteral("touch ") + ready});
        for (int waited = 0; waited < 20000; waited += 50) {
            if (QFile::exists(ready))
                return;
            if (m_manager.state() == QProcess::NotRunning)
                break;
            QThread::msleep(50);
        }
        m_display.clear();
    }

    QProcess m_server;
    QProcess m_manager;
    QTemporaryDir m_dir;
    QString m_display;
};
