#include "catalogue/BundleExecutable.h"

#include "catalogue/PropertyList.h"

QString BundleExecutable::declaredPath(const QString& bundle) {
    if (bundle.isEmpty())
        return {};
    const QString folder = QFileInfo(bundle).absoluteFilePath();
    const QString name = PropertyList::stringValue(
        PropertyList::readFile(folder + QStringLiteral("/Contents/Info.plist")),
        QStringLiteral("CFBundleExecutable"));
    if (name.isEmpty() || name.contains(QLatin1Char('/')) || name == QLatin1String(".") ||
        name == QLatin1String(".."))
        return {};
    return folder + QStringLiteral("/Contents/MacOS/") + name;
}

QString BundleExecutable::resolvedPath(const QFileInfo& bundle) {
    const QString declared = declaredPath(bundle.filePath());
    if (declared.isEmpty())
        return {};
    const QString file = QFileInfo(declared).canonicalFilePath();
    const QString folder = QFileInfo(bundle.absoluteFilePath()).canonicalFilePath();
    if (file.isEmpty() || folder.isEmpty() || !QFileInfo(file).isFile())
        return {};
    if (!file.startsWith(folder + QLatin1Char('/')))
        return {};
    return file;
}
