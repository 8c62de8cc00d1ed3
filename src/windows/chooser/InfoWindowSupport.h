#pragma once

#include <QDir>
#include <QFileInfo>
#include <QFont>
#include <QString>

// Small helpers shared by the files of the chooser window.
namespace InfoWindowSupport {

// The chooser's fonts are sized in pixels, as its geometry is.
inline QFont sizedFont(QFont font, int pixels) {
    font.setPixelSize(pixels);
    return font;
}

// Version texts, names and language codes compare without letter case.
inline bool sameText(const QString& a, const QString& b) {
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

inline bool endsWithPdf(const QFileInfo& file) {
    return file.fileName().right(4).compare(QStringLiteral(".pdf"), Qt::CaseInsensitive) == 0;
}

inline QString folderNameOf(const QFileInfo& bundle) {
    return QFileInfo(bundle.absolutePath()).fileName();
}

inline QString nativePathOf(const QFileInfo& file) {
    return QDir::toNativeSeparators(file.absoluteFilePath());
}

inline bool exists(const QFileInfo& file) {
    return !file.filePath().isEmpty() && QFileInfo::exists(file.absoluteFilePath());
}

} // namespace InfoWindowSupport
