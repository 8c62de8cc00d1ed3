#include "mock/TestEnvironment.h"

#include "platform/XmpToolkit.h"

#include <QDir>
#include <QTemporaryDir>
#include <QUuid>

#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace TestEnvironment {

namespace {

// Every test runs in a process of its own with a home of its own: removed
// when that process ends, but never by a child it forked, which ends while
// the test still uses the home.
struct Home {
    QTemporaryDir dir{QDir::tempPath() + "/tavi-test-XXXXXX"};
    const pid_t owner = ::getpid();
    ~Home() { dir.setAutoRemove(::getpid() == owner); }
};

Home* g_home = nullptr;

} // namespace

void isolateHome() {
    if (g_home)
        return;
    static Home home;
    g_home = &home;
    const QString root = g_home->dir.path();
    for (const char* sub : {"home", "data", "config", "cache", "runtime"})
        QDir(root).mkpath(sub);
    QFile::setPermissions(root + "/runtime",
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    qputenv("HOME", (root + "/home").toUtf8());
    qputenv("XDG_DATA_HOME", (root + "/data").toUtf8());
    qputenv("XDG_CONFIG_HOME", (root + "/config").toUtf8());
    qputenv("XDG_CACHE_HOME", (root + "/cache").toUtf8());
    qputenv("XDG_RUNTIME_DIR", (root + "/runtime").toUtf8());
}

QString home() {
    isolateHome();
    return g_home->dir.path() + "/home";
}

QString freshDataHome() {
    isolateHome();
    const QString dir = g_home->dir.path() + "/data-" + QUuid::createUuid().toString(QUuid::Id128);
    QDir().mkpath(dir);
    qputenv("XDG_DATA_HOME", dir.toUtf8());
    return dir;
}

QString zeroDevice(const QString& folder) {
    const QString node = folder + QStringLiteral("/zero");
    if (::mknod(QFile::encodeName(node).constData(), S_IFCHR | 0666, makedev(1, 5)) == 0)
        return node;
    return QStringLiteral("/dev/zero");
}

void useBundleXmpReader() {
    static XmpToolkitAt reader(QStringLiteral(TAVI_BUNDLE_DIR "/Contents/MacOS/xmp-reader"));
    XmpToolkit::install(&reader);
}

} // namespace TestEnvironment
