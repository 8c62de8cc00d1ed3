#include "shell/DisplayCheck.h"

#include <QByteArray>

#include <cstring>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace DisplayCheck {

namespace {

// Whether a local server listens at the socket (in the abstract name space
// when abstract is set, as X servers also listen).
bool answers(const QByteArray& path, bool abstract) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const qsizetype offset = abstract ? 1 : 0;
    if (path.isEmpty() || path.size() + offset >= qsizetype(sizeof address.sun_path))
        return false;
    std::memcpy(address.sun_path + offset, path.constData(), size_t(path.size()));
    const socklen_t length =
        socklen_t(offsetof(sockaddr_un, sun_path) + offset + path.size() + (abstract ? 0 : 1));
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return false;
    const bool connected = ::connect(fd, reinterpret_cast<sockaddr*>(&address), length) == 0;
    ::close(fd);
    return connected;
}

// The X display named by DISPLAY: ":N", ":N.S" and "unix:N" are served on
// this machine; any other host is reached over the network.
QString x11() {
    const QByteArray display = qgetenv("DISPLAY");
    if (display.isEmpty())
        return QStringLiteral("DISPLAY is not set");
    const qsizetype colon = display.lastIndexOf(':');
    const QByteArray host = display.left(std::max<qsizetype>(colon, 0));
    if (colon < 0 || (!host.isEmpty() && host != "unix"))
        return QString();
    QByteArray number = display.mid(colon + 1);
    number.truncate(number.indexOf('.') < 0 ? number.size() : number.indexOf('.'));
    bool isNumber = false;
    number.toUInt(&isNumber);
    const QByteArray socket = "/tmp/.X11-unix/X" + number;
    if (isNumber && (answers(socket, true) || answers(socket, false)))
        return QString();
    return QStringLiteral("the display %1 does not answer").arg(QString::fromLocal8Bit(display));
}

// The Wayland display named by WAYLAND_DISPLAY, in the runtime folder
// unless it is a path.
QString wayland() {
    const QByteArray name = qgetenv("WAYLAND_DISPLAY");
    if (name.isEmpty())
        return QStringLiteral("WAYLAND_DISPLAY is not set");
    const QByteArray socket = name.startsWith('/') ? name : qgetenv("XDG_RUNTIME_DIR") + '/' + name;
    if (answers(socket, false))
        return QString();
    return QStringLiteral("the Wayland display %1 does not answer")
        .arg(QString::fromLocal8Bit(name));
}

} // namespace

QString missing() {
    // The first of the platforms the toolkit is told to try, without its
    // options ("xcb:option=…").
    QByteArray platform = qgetenv("QT_QPA_PLATFORM");
    platform.truncate(platform.indexOf(';') < 0 ? platform.size() : platform.indexOf(';'));
    platform.truncate(platform.indexOf(':') < 0 ? platform.size() : platform.indexOf(':'));
    if (platform == "xcb")
        return x11();
    if (platform.startsWith("wayland"))
        return wayland();
    if (!platform.isEmpty())
        return QString(); // drawn elsewhere: offscreen, a frame buffer, a remote viewer
    const QString x = x11();
    if (x.isEmpty() || wayland().isEmpty())
        return QString();
    return x;
}

} // namespace DisplayCheck
