#include "inspection/FileInfo.h"

InspectionError::InspectionError(const QString& path, const QString& reason)
    : std::runtime_error(QStringLiteral("Cannot read \"%1\": %2").arg(path, reason).toStdString()),
      m_path(path) {}

namespace FileInfo {

FileClassPtr GetInfoMinimum(const QFileInfo& file, bool useTimeLimit) {
    Q_UNUSED(useTimeLimit);
    if (file.filePath().isEmpty() || !file.exists() || !file.isFile())
        return nullptr;
    auto record = std::make_shared<FileClass>();
    record->File = file;
    record->hasCreator2 = false;
    return record;
}

QStringList GetFinderInfo(const QFileInfo&) {
    return {QString(), QString()};
}
QString GetFileKind(const FileClassPtr&) {
    return {};
}
QString FileKind_binaly(const QFileInfo&, qint64) {
    return {};
}
QString GetCreatorTool_NEW(const QFileInfo&) {
    return {};
}
QString CreatorTool_binaly(const QFileInfo&, qint64) {
    return {};
}
QString CreatorTool_mbs(const QFileInfo&) {
    return {};
}

} // namespace FileInfo
