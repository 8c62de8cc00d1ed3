#include "catalogue/BundleExecutable.h"

#include <QFile>

#include <string>

#include "outside/BundleMainExecutable.h"
#include "outside/OutsideFile.h"
#include "support/ByteNames.h"

namespace {

// The one rule lives in the Qt-free library, which the open tool shares.
std::string bytesOf(const QString& path) {
    return QFile::encodeName(path).toStdString();
}

QString pathOf(const std::string& bytes) {
    return QFile::decodeName(QByteArray::fromStdString(bytes));
}

} // namespace

QString BundleExecutable::declaredPath(const QString& bundle) {
    if (bundle.isEmpty())
        return {};
    return pathOf(BundleMainExecutable::declared(bytesOf(QFileInfo(bundle).absoluteFilePath())));
}

QString BundleExecutable::resolvedPath(const QFileInfo& bundle) {
    if (bundle.filePath().isEmpty())
        return {};
    const std::string given = bytesOf(bundle.absoluteFilePath());
    const std::string file = BundleMainExecutable::resolved(given);
    if (file.empty() || ByteNames::isText(QByteArray::fromStdString(file)))
        return pathOf(file);
    // A folder on the resolved way is named by bytes that are not UTF-8, so
    // that path has no text: the same file is named through the bundle's
    // path as given, which has.
    const std::string root = OutsideFile::resolved(given);
    if (root.empty())
        return {};
    return pathOf(given + file.substr(root.size()));
}
