#pragma once

#include <QString>
#include <QStringList>

#include <optional>

class ChangeLogPageFactory;

// The change-log viewer module: the web engine is linked into it alone, and
// it is loaded the first time a change-log window asks for a viewer, so a
// run that never opens the window never maps the engine.
namespace ChangeLogEngine {

enum class Obstacle {
    None,
    // The engine would end the whole process: it refuses to start as root
    // with its sandbox on.
    RunningAsRoot,
    // The module is missing or cannot be loaded.
    ModuleNotLoaded,
};

// The module's page factory, loaded on the first call; null when no viewer
// can be had here, with the reason in obstacle and, for a module that does
// not load, the loader's own words in detail.
ChangeLogPageFactory* factory(Obstacle* obstacle, QString* detail = nullptr);

// Whether the web engine ends the process when it starts: running as root
// while nobody turned its sandbox off. It is off when the environment has
// QTWEBENGINE_DISABLE_SANDBOX, or when the engine's switches hold
// --no-sandbox: those of QTWEBENGINE_CHROMIUM_FLAGS when that is set, else
// the program's arguments after --webEngineArgs. The program itself never
// turns it off.
bool sandboxRefuses(bool runningAsRoot, bool disableSandboxSet,
                    const std::optional<QString>& chromiumFlags, const QStringList& arguments);
// The same for this process.
bool sandboxRefusesHere();

// Where the module is looked for: in the change log's origin's module
// folder (the bundle's PlugIns folder).
QString moduleFile();

} // namespace ChangeLogEngine
