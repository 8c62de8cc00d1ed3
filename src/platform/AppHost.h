#pragma once

#include <QString>

#include "platform/Seam.h"

// What the core needs of the running application object: its name and
// build number, its bundle, and the requests to quit and to come to the
// front. The shell installs the real one; the default serves tools and tests.
class AppHost : public Seam<AppHost> {
public:
    // File name of the running executable ("Tavi Ai" as shipped).
    virtual QString executableName() = 0;
    // Absolute path of the running executable.
    virtual QString executablePath() = 0;
    // The bundle's resources folder (Contents/Resources).
    virtual QString resourcesFolder() = 0;
    // The build number (NonReleaseVersion), 190.
    virtual qint64 nonReleaseVersion() = 0;
    // The framework's quit request; may throw instead of quitting.
    virtual void quit(int exitCode) = 0;
    // Makes the program the front-most application.
    virtual void setFrontmost() = 0;
};
