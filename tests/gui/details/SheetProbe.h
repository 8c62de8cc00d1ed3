#pragma once

// Reaches the details sheet's private controls and operations, and makes
// small documents for it to read.

#include <QByteArray>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QString>
#include <QTemporaryDir>

#include "support/widgets/myListBox.h"
#include "windows/details/MoreInfoSheet.h"

// The sheet's controls by their names, and its cell painting as the list
// asks for it.
struct MoreInfoSheetProbe {
    template <class T> static T* named(MoreInfoSheet& s, const char* name) {
        return s.findChild<T*>(QLatin1String(name));
    }
    static myListBox* list(MoreInfoSheet& s) { return named<myListBox>(s, "Listbox1"); }
    static QPushButton* ignoreButton(MoreInfoSheet& s) {
        return named<QPushButton>(s, "IgnoreButton");
    }
    static QPushButton* detectButton(MoreInfoSheet& s) {
        return named<QPushButton>(s, "DetectButton");
    }
    static QCheckBox* timeLimitBox(MoreInfoSheet& s) {
        return named<QCheckBox>(s, "CheckBoxTimeLimit");
    }
    static QCheckBox* epsBox(MoreInfoSheet& s) {
        return named<QCheckBox>(s, "CheckBoxNotEPSCompatible");
    }
    static void setSlider(MoreInfoSheet& s, qint64 n) { s.setSlider(n); }
    static bool paintCell(MoreInfoSheet& s, QPainter& g, int row, int column, int w, int h) {
        return list(s)->PaintCellBackground(g, row, column, w, h);
    }
    static QString listText(MoreInfoSheet& s) { return s.getListText(); }
    static void exportList(MoreInfoSheet& s) { s.ExportList(); }
    static void toClipboard(MoreInfoSheet& s) { s.ToClipboard(); }
};

namespace SheetDocs {

// Writes a document made of the given comment lines (each ended by a line
// feed) into dir and returns its path.
inline QString write(const QTemporaryDir& dir, const QString& name, const QStringList& lines) {
    const QString path = QDir(dir.path()).filePath(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return {};
    for (const QString& line : lines)
        file.write(line.toUtf8() + '\n');
    return path;
}

// An Illustrator document created by the given version and saved for 24.
inline QStringList aiLines(const QString& created = QStringLiteral("25.3.1")) {
    return {QStringLiteral("%!PS-Adobe-3.0"),
            QStringLiteral("%%Creator: Adobe Illustrator(R) 24.0"),
            QStringLiteral("%%AI8_CreatorVersion: ") + created, QStringLiteral("%%For: (tester)"),
            QStringLiteral("%%EndComments")};
}

// An Illustrator EPS created by 16.0.0 and saved for CS5 (15.0): the second
// creator line names the compatible version and is read only while the EPS
// option is off.
inline QStringList epsLines() {
    return {QStringLiteral("%!PS-Adobe-3.1 EPSF-3.0"),
            QStringLiteral("<xmp:CreatorTool>Adobe Illustrator CS6 (Macintosh)</xmp:CreatorTool>"),
            QStringLiteral("%%AI8_CreatorVersion: 16.0.0"),
            QStringLiteral("%%Creator: Adobe Illustrator(R) 16.0"),
            QStringLiteral("%%Creator: Adobe Illustrator(R) 15.0"),
            QStringLiteral("%%EndComments")};
}

} // namespace SheetDocs
