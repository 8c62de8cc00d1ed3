#pragma once

#include <QString>

#include "platform/Seam.h"

// The folder that holds the installed applications: "/Applications", or the
// folder named by TAVI_AI_APPLICATIONS_DIR.
class ApplicationsFolder : public Seam<ApplicationsFolder> {
public:
    virtual QString path() = 0;
};
