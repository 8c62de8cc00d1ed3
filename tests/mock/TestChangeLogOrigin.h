#pragma once

#include <optional>

#include "windows/changelog/ChangeLogOrigin.h"

// The change log's origin for tests: the viewer's module from the built
// bundle, and the site the build names unless a test serves its own (or
// none at all).
class TestChangeLogOrigin : public BuiltChangeLogOrigin {
public:
    std::optional<QUrl> siteUrl;
    QString folder = QStringLiteral(TAVI_BUNDLE_DIR "/Contents/PlugIns");

    QUrl site() override { return siteUrl ? *siteUrl : BuiltChangeLogOrigin::site(); }
    QString moduleFolder() override { return folder; }

    // The one that the test programs install for their whole run.
    static TestChangeLogOrigin& shared() {
        static TestChangeLogOrigin origin;
        return origin;
    }
};
