#include "windows/changelog/ChangeLogEngine.h"

#include <QCoreApplication>
#include <QPluginLoader>
#include <QRegularExpression>

#include <algorithm>

#include <unistd.h>

#include "windows/changelog/ChangeLogOrigin.h"
#include "windows/changelog/ChangeLogPageFactory.h"

namespace ChangeLogEngine {

namespace {

// The engine's own reading of a switch: one or two dashes, and a value
// after "=" does not change its name.
bool isNoSandboxSwitch(const QString& argument) {
    static const QRegularExpression pattern(QStringLiteral("^--?no-sandbox(=.*)?$"));
    return pattern.match(argument).hasMatch();
}

// QTWEBENGINE_CHROMIUM_FLAGS split as the engine splits it: at spaces,
// except inside double quotes, which are dropped.
QStringList splitFlags(const QString& flags) {
    QStringList result;
    QString current;
    bool quoted = false;
    bool inWord = false;
    for (const QChar c : flags) {
        if (c == QLatin1Char('"')) {
            quoted = !quoted;
            inWord = true;
        } else if (c == QLatin1Char(' ') && !quoted) {
            if (inWord)
                result.append(current);
            current.clear();
            inWord = false;
        } else {
            current += c;
            inWord = true;
        }
    }
    if (inWord && !current.isEmpty())
        result.append(current);
    return result;
}

} // namespace

bool sandboxRefuses(bool runningAsRoot, bool disableSandboxSet,
                    const std::optional<QString>& chromiumFlags, const QStringList& arguments) {
    if (!runningAsRoot || disableSandboxSet)
        return false;
    QStringList switches;
    if (chromiumFlags) {
        switches = splitFlags(*chromiumFlags);
    } else {
        static const QRegularExpression separator(QStringLiteral("^--webEngineArgs$"),
                                                  QRegularExpression::CaseInsensitiveOption);
        const qsizetype at = arguments.indexOf(separator);
        if (at >= 0)
            switches = arguments.mid(at + 1);
    }
    return std::none_of(switches.cbegin(), switches.cend(), isNoSandboxSwitch);
}

bool sandboxRefusesHere() {
    std::optional<QString> flags;
    if (qEnvironmentVariableIsSet("QTWEBENGINE_CHROMIUM_FLAGS"))
        flags = qEnvironmentVariable("QTWEBENGINE_CHROMIUM_FLAGS");
    // The engine tests the real user id.
    return sandboxRefuses(::getuid() == 0, qEnvironmentVariableIsSet("QTWEBENGINE_DISABLE_SANDBOX"),
                          flags, QCoreApplication::arguments());
}

QString moduleFile() {
    return ChangeLogOrigin::instance().moduleFolder() + QStringLiteral("/" TAVI_CHANGELOG_MODULE);
}

ChangeLogPageFactory* factory(Obstacle* obstacle, QString* detail) {
    if (sandboxRefusesHere()) {
        *obstacle = Obstacle::RunningAsRoot;
        return nullptr;
    }
    // The loader keeps the module loaded for the rest of the run; a module
    // that failed to load is tried again at the next window.
    static QPluginLoader loader;
    static QString loaderFile;
    const QString file = moduleFile();
    if (loaderFile != file) {
        loader.setFileName(file);
        loaderFile = file;
    }
    auto* pages = qobject_cast<ChangeLogPageFactory*>(loader.instance());
    if (!pages) {
        *obstacle = Obstacle::ModuleNotLoaded;
        if (detail)
            *detail = loader.errorString();
        return nullptr;
    }
    *obstacle = Obstacle::None;
    return pages;
}

} // namespace ChangeLogEngine
