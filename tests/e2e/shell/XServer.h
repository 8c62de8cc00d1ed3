#pragma once

#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QTemporaryDir>

// An Xvfb server of a test's own, of the given screen size, optionally with
// the openbox window manager and the trayer system tray on it.
// TAVI_TEST_XVFB_DISPLAY names the display to use; otherwise Xvfb takes the
// first free one.
class XServer {
public:
    enum Parts { ServerOnly = 0, WindowManager = 1, Tray = 2 };

    explicit XServer(const QString& screen = QStringLiteral("1280x800x24"),
                     int parts = ServerOnly) {
        const QString xvfb = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
        if (xvfb.isEmpty())
            return;
        // Xvfb picks a free display itself and names it on its output once it
        // takes connections; choosing one here races other tests that start a
        // server at the same moment.
        QStringList arguments;
        if (qEnvironmentVariableIsSet("TAVI_TEST_XVFB_DISPLAY"))
            arguments << QStringLiteral(":%1").arg(
                qEnvironmentVariableIntValue("TAVI_TEST_XVFB_DISPLAY"));
        arguments << QStringLiteral("-displayfd") << QStringLiteral("1")
                  << QStringLiteral("-screen") << QStringLiteral("0") << screen
                  << QStringLiteral("-nolisten") << QStringLiteral("tcp");
        m_server.setReadChannel(QProcess::StandardOutput);
        m_server.setStandardErrorFile(QProcess::nullDevice());
        m_server.start(xvfb, arguments);
        if (!m_server.waitForStarted())
            return;
        // waitForReadyRead ends early when the server exits instead.
        QByteArray named;
        while (!named.endsWith('\n') && m_server.waitForReadyRead(60000))
            named += m_server.readAll();
        bool ok = false;
        const int number = named.trimmed().toInt(&ok);
        if (ok && m_server.state() == QProcess::Running)
            m_display = QStringLiteral(":%1").arg(number);
        else
            stop(m_server);
        if (!m_display.isEmpty() && (parts & WindowManager))
            startWindowManager();
        if (!m_display.isEmpty() && (parts & Tray))
            startTray();
    }
    ~XServer() {
        for (QProcess* process : {&m_tray, &m_manager, &m_server})
            stop(*process);
    }

    // Empty when no server could be started (or no window manager or tray,
    // when one was asked for).
    QString display() const { return m_display; }

private:
    static void stop(QProcess& process) {
        if (process.state() == QProcess::NotRunning)
            return;
        process.terminate();
        if (!process.waitForFinished(5000)) {
            process.kill();
            process.waitForFinished();
        }
    }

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
        QStringList arguments{QStringLiteral("--startup"), QStringLiteral("touch ") + ready};
        const QString config = configWithMaximiseKey();
        if (!config.isEmpty())
            arguments << QStringLiteral("--config-file") << config;
        m_manager.setProcessEnvironment(environment());
        m_manager.start(openbox, arguments);
        // waitForFinished, not a sleep, so that an openbox that gave up (another
        // window manager already runs there) is seen at once.
        for (int waited = 0; waited < 60000; waited += 50) {
            if (QFile::exists(ready))
                return;
            if (m_manager.waitForFinished(50))
                break;
        }
        m_display.clear();
    }

    // openbox's own configuration with one key more, Super+F10, that toggles
    // the active window's maximised state: a test can maximise as a person
    // does without a double click, whose two clicks a loaded machine may hold
    // apart for longer than the manager's double-click time. Empty (the
    // manager's defaults) where the system has no configuration to start from.
    QString configWithMaximiseKey() {
        QFile system(QStringLiteral("/etc/xdg/openbox/rc.xml"));
        if (!system.open(QIODevice::ReadOnly))
            return {};
        QByteArray text = system.readAll();
        const qsizetype keyboard = text.indexOf("<keyboard>");
        if (keyboard < 0)
            return {};
        text.insert(keyboard + qsizetype(sizeof("<keyboard>") - 1),
                    "\n<keybind key=\"W-F10\"><action name=\"ToggleMaximize\"/></keybind>\n");
        QFile config(m_dir.filePath(QStringLiteral("rc.xml")));
        if (!config.open(QIODevice::WriteOnly) || config.write(text) != text.size())
            return {};
        return config.fileName();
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
