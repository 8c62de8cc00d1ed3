#pragma once

#include <QString>
#include <QUrl>

#include "platform/Seam.h"

// Where the change log comes from: the maker's site, and the folder of the
// web viewer's module. Tests, whose programs lie outside the bundle and
// which serve the page themselves, put their own origin in place.
class ChangeLogOrigin : public Seam<ChangeLogOrigin> {
public:
    // The site's scheme and host (and port); empty for none.
    virtual QUrl site() = 0;
    // The folder that holds the viewer's module.
    virtual QString moduleFolder() = 0;
};

// The origin as the build has it: the site that TAVI_CHANGELOG_HOST names
// over HTTPS (none without a host), and the bundle's PlugIns folder.
class BuiltChangeLogOrigin : public ChangeLogOrigin {
public:
    QUrl site() override;
    QString moduleFolder() override;
};
