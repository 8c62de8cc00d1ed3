#include "mock/TestEnvironment.h"

#include <QDir>
#include <QTemporaryDir>
#include <QUuid>

#include <sys/stat.h>
#include <sys/sysmacros.h>

namespace TestEnvironment {

namespace {
QTemporaryDir* g_home = nullptr;
}

void isolateHome() {
    if (g_home)
        return;
    g_home = new QTemporaryDir(QDir::tempPath() + "/tavi-test-XXXXXX");
    const QString root = g_home->path();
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
    return g_home->path() + "/home";
}

QString freshDataHome() {
    isolateHome();
    const QString dir = g_home->path() + "/data-" + QUuid::createUuid().toString(QUuid::Id128);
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

} // namespace TestEnvironment
