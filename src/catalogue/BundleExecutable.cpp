#include "catalogue/BundleExecutable.h"

#include <QFile>

#include <string>

#include "outside/BundleMainExecutable.h"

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
    return pathOf(BundleMainExecutable::resolved(bytesOf(bundle.absoluteFilePath())));
}
