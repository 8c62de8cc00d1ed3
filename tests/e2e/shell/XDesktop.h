#pragma once

// A desktop of the test's own (an X server of XServer's, with a window
// manager and a system tray when asked) and the tools that drive it as a
// person would: xdotool for the mouse and keys, xwininfo for where windows
// are, xclip for the clipboard. With TAVI_TEST_SCREENSHOTS naming a folder,
// shot() saves the screen there as a PNG (to look at; nothing is compared).

#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QRect>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QThread>

#include <functional>

#include "e2e/shell/XServer.h"

class XDesktop {
public:
    explicit XDesktop(int parts = XServer::ServerOnly,
                      const QString& screen = QStringLiteral("1280x800x24"))
        : m_server(screen, parts) {
        m_xdotool = QStandardPaths::findExecutable(QStringLiteral("xdotool"));
    }

    // Empty when the desktop with all its parts could not be started.
    QString display() const { return m_server.display(); }
    bool hasXdotool() const { return !m_xdotool.isEmpty() && !xwininfo().isEmpty(); }

    // Runs xdotool on this display; its standard output.
    QString xdotool(const QStringList& arguments) const {
        return runOnDisplay(m_xdotool, arguments);
    }

    // The visible windows of a process (the newest last), at once.
    QStringList windowsOf(qint64 pid) const {
        return xdotool({QStringLiteral("search"), QStringLiteral("--onlyvisible"),
                        QStringLiteral("--pid"), QString::number(pid)})
            .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }

    // The visible window of the process whose title is name, once there is
    // one (xdotool waits for it to be mapped); empty when none came.
    QString waitForWindow(qint64 pid, const QString& name) const {
        QString found;
        waitFor([&] {
            // --all: xdotool otherwise takes a window that meets any one
            // of the conditions (any window of the process, say).
            const QString ids =
                xdotool({QStringLiteral("search"), QStringLiteral("--all"),
                         QStringLiteral("--sync"), QStringLiteral("--onlyvisible"),
                         QStringLiteral("--pid"), QString::number(pid), QStringLiteral("--name"),
                         QLatin1Char('^') + QRegularExpression::escape(name) + QLatin1Char('$')});
            // The tray's icon may carry the same name, and show before the
            // window does.
            const QRect tray = trayArea();
            int widest = 0;
            for (const QString& id : ids.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
                const QRect frame = geometry(id);
                const int width = tray.contains(frame) ? 0 : frame.width();
                if (width > widest) {
                    widest = width;
                    found = id;
                }
            }
            return !found.isEmpty();
        });
        return found;
    }

    // A window's place on the screen (its inside, without the frame), as
    // xwininfo tells it (xdotool counts a window manager's frame twice).
    QRect geometry(const QString& window) const {
        const QString out = runOnDisplay(xwininfo(), {QStringLiteral("-id"), window});
        QRect rect;
        for (QString line : out.split(QLatin1Char('\n'))) {
            line = line.trimmed();
            const int value = line.section(QLatin1Char(':'), 1).trimmed().toInt();
            if (line.startsWith(QLatin1String("Absolute upper-left X:")))
                rect.moveLeft(value);
            else if (line.startsWith(QLatin1String("Absolute upper-left Y:")))
                rect.moveTop(value);
            else if (line.startsWith(QLatin1String("Width:")))
                rect.setWidth(value);
            else if (line.startsWith(QLatin1String("Height:")))
                rect.setHeight(value);
        }
        return rect;
    }

    // Whether the window is shown (not minimised, not withdrawn).
    bool isViewable(const QString& window) const {
        return runOnDisplay(xwininfo(), {QStringLiteral("-id"), window})
            .contains(QLatin1String("IsViewable"));
    }

    // Whether the window manager has finished minimising the window: it
    // marks the window iconic after taking it off the screen, and only then
    // does the program learn that it is minimised.
    bool isIconic(const QString& window) const {
        return runOnDisplay(QStandardPaths::findExecutable(QStringLiteral("xprop")),
                            {QStringLiteral("-id"), window, QStringLiteral("WM_STATE")})
            .contains(QLatin1String("Iconic"));
    }

    // Whether the window has the keyboard, once the window manager has given
    // it. Keys that xdotool types reach the window that has the keyboard,
    // whatever window they name (with --window the toolkit still hands them
    // to its focused window): a test types only once this holds.
    bool waitForKeyboard(const QString& window, int ms = 120000) const {
        return waitFor([&] { return xdotool({QStringLiteral("getwindowfocus")}) == window; }, ms);
    }

    // Types keys (xdotool's names, "ctrl+a") into the window that has the
    // keyboard, one after another.
    void keys(const QStringList& names) const {
        xdotool(QStringList{QStringLiteral("key"), QStringLiteral("--clearmodifiers")} + names);
    }

    bool hasClipboardTool() const { return !xclip().isEmpty(); }

    // The text on the desktop's clipboard; empty when there is none.
    QString clipboard() const {
        return runOnDisplay(xclip(), {QStringLiteral("-o"), QStringLiteral("-selection"),
                                      QStringLiteral("clipboard")});
    }

    // Puts a text on the clipboard (xclip keeps it there until another
    // program takes the clipboard).
    void setClipboard(const QString& text) const {
        QProcess tool;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("DISPLAY"), display());
        tool.setProcessEnvironment(env);
        tool.setStandardOutputFile(QProcess::nullDevice());
        tool.setStandardErrorFile(QProcess::nullDevice());
        tool.start(xclip(), {QStringLiteral("-i"), QStringLiteral("-selection"),
                             QStringLiteral("clipboard")});
        tool.write(text.toUtf8());
        tool.closeWriteChannel();
        tool.waitForFinished(20000);
        waitFor([&] { return clipboard() == text; });
    }

    // Clicks at a point of the screen with the given button (1 left, 3 right).
    void click(const QPoint& point, int button = 1) const {
        // A move with --sync waits for the pointer to arrive, which it never
        // does when it is there already.
        if (pointer() != point)
            xdotool({QStringLiteral("mousemove"), QStringLiteral("--sync"),
                     QString::number(point.x()), QString::number(point.y())});
        xdotool({QStringLiteral("click"), QString::number(button)});
    }

    // Where the pointer is on the screen.
    QPoint pointer() const {
        QPoint at(-1, -1);
        const QString out =
            xdotool({QStringLiteral("getmouselocation"), QStringLiteral("--shell")});
        for (const QString& line : out.split(QLatin1Char('\n'))) {
            if (line.startsWith(QLatin1String("X=")))
                at.setX(line.mid(2).toInt());
            else if (line.startsWith(QLatin1String("Y=")))
                at.setY(line.mid(2).toInt());
        }
        return at;
    }

    // The tray's place on the screen; empty without a tray.
    QRect trayArea() const {
        const QString tray = xdotool({QStringLiteral("search"), QStringLiteral("--onlyvisible"),
                                      QStringLiteral("--class"), QStringLiteral("trayer")})
                                 .section(QLatin1Char('\n'), 0, 0);
        return tray.isEmpty() ? QRect() : geometry(tray);
    }

    // The middle of the tray's area on the screen, where its one icon sits.
    QPoint trayIcon() const {
        const QRect area = trayArea();
        // The tray puts its icons at its right end, one square each.
        return QPoint(area.right() - area.height() / 2, area.center().y());
    }

    // Saves the screen as <TAVI_TEST_SCREENSHOTS>/<name>.png, when set.
    void shot(const QString& name) const {
        const QString folder = qEnvironmentVariable("TAVI_TEST_SCREENSHOTS");
        const QString import = QStandardPaths::findExecutable(QStringLiteral("import"));
        if (folder.isEmpty() || import.isEmpty())
            return;
        QDir().mkpath(folder);
        runOnDisplay(import, {QStringLiteral("-window"), QStringLiteral("root"),
                              folder + QLatin1Char('/') + name + QStringLiteral(".png")});
    }

    // The screen as it is now; a null image when it could not be taken.
    // file: where the picture is kept (a test's own folder).
    QImage screen(const QString& file) const {
        const QString import = QStandardPaths::findExecutable(QStringLiteral("import"));
        if (import.isEmpty())
            return {};
        QFile::remove(file);
        runOnDisplay(import, {QStringLiteral("-window"), QStringLiteral("root"), file});
        return QImage(file);
    }

    // The window manager's frame around a window (its title bar and
    // borders): the outermost window below the root that holds it; the
    // window itself where it has no frame.
    QRect frameGeometry(const QString& window) const {
        QString outermost = window;
        for (int depth = 0; depth < 8; ++depth) {
            const QString tree = runOnDisplay(
                xwininfo(), {QStringLiteral("-tree"), QStringLiteral("-id"), outermost});
            const QRegularExpression id(QStringLiteral("(Root|Parent) window id: (0x[0-9a-f]+)"));
            QString root, parent;
            for (auto it = id.globalMatch(tree); it.hasNext();) {
                const auto match = it.next();
                (match.captured(1) == QLatin1String("Root") ? root : parent) = match.captured(2);
            }
            if (parent.isEmpty() || parent == root)
                break;
            outermost = parent;
        }
        return geometry(outermost);
    }

    // Polls condition until it holds (at most ms); whether it did.
    static bool waitFor(const std::function<bool()>& condition, int ms = 120000) {
        for (int waited = 0; waited < ms; waited += 50) {
            if (condition())
                return true;
            QThread::msleep(50);
        }
        return condition();
    }

private:
    static QString xwininfo() { return QStandardPaths::findExecutable(QStringLiteral("xwininfo")); }
    static QString xclip() { return QStandardPaths::findExecutable(QStringLiteral("xclip")); }

    QString runOnDisplay(const QString& program, const QStringList& arguments) const {
        if (program.isEmpty() || display().isEmpty())
            return {};
        QProcess tool;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("DISPLAY"), display());
        tool.setProcessEnvironment(env);
        tool.start(program, arguments);
        tool.waitForFinished(20000);
        return QString::fromUtf8(tool.readAllStandardOutput()).trimmed();
    }

    XServer m_server;
    QString m_xdotool;
};
