/*
 * Loads a test driver from the module the environment names and installs it, and any alerts it
 * answers, over the defaults; otherwise the default stays, an Automation whose members do nothing.
 * A relative path, or a module without the factory, is reported on standard error; a factory
 * returning null is passed over silently.
 */
#include "platform/Automation.h"

#include <QDir>
#include <QLibrary>

#include <cstdio>

#include "platform/Alerts.h"

template <> Automation& Seam<Automation>::defaultInstance() {
    static Automation none;
    return none;
}

void Automation::loadIfNamed() {
    const QString path = qEnvironmentVariable(kModuleVariable);
    if (path.isEmpty())
        return;
    if (!QDir::isAbsolutePath(path)) {
        std::fprintf(stderr, "%s: %s must name a module by its absolute path\n", TAVI_APP_NAME,
                     kModuleVariable);
        return;
    }
    // Kept loaded for the rest of the run: the driver lives as long.
    static QLibrary module;
    module.setFileName(path);
    const auto make = reinterpret_cast<AutomationFactory>(module.resolve("taviAutomation"));
    if (!make) {
        std::fprintf(stderr, "%s: no driver in %s (%s)\n", TAVI_APP_NAME, qPrintable(path),
                     qPrintable(module.errorString()));
        return;
    }
    Automation* driver = make();
    if (!driver)
        return;
    // A driver that answers no alerts leaves the desktop's in place.
    if (Alerts* alerts = driver->alerts())
        Alerts::install(alerts);
    install(driver);
}
