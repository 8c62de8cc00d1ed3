/*
 * Origin as built: HTTPS on the build's host, the PlugIns folder beside resources, and one static
 * instance as Seam's default.
 */
#include "windows/changelog/ChangeLogOrigin.h"

#include <QDir>

#include "platform/AppHost.h"

QUrl BuiltChangeLogOrigin::site() {
    const QString host = QStringLiteral(TAVI_CHANGELOG_HOST);
    // An empty site makes the change-log window open the bundled page.
    if (host.isEmpty())
        return {};
    QUrl site;
    site.setScheme(QStringLiteral("https"));
    site.setHost(host);
    return site;
}

QString BuiltChangeLogOrigin::moduleFolder() {
    // cleanPath folds the "..", so "<bundle>/Resources/../PlugIns" becomes "<bundle>/PlugIns".
    return QDir::cleanPath(AppHost::instance().resourcesFolder() + QStringLiteral("/../PlugIns"));
}

template <> ChangeLogOrigin& Seam<ChangeLogOrigin>::defaultInstance() {
    static BuiltChangeLogOrigin origin;
    return origin;
}
