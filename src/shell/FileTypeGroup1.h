#pragma once

#include <QList>
#include <QString>

#include <memory>

// A document type the program declares, with the attributes the desktop
// registers it under.
struct FileType {
    QString name; // display name
    QString extensions;
    QString macType;
    QString macCreator;
    QString mimeType;
    bool imported = false;
    QString conformsTo;
    QString uti;
};
using FileTypePtr = std::shared_ptr<FileType>;

// The three document types: any data, Illustrator documents and EPS files.
// A .pdf has no type of its own; it comes in as any data.
namespace FileTypeGroup1 {

extern FileTypePtr pAny;
extern FileTypePtr pai_ai_primary;
extern FileTypePtr pai_eps;
extern QList<FileTypePtr> pAllFileTypes;

FileTypePtr Any();
FileTypePtr ai_ai_primary();
FileTypePtr ai_eps();

void _Initialize();

} // namespace FileTypeGroup1

// Declares the document types once, early in start-up.
void _InitFileTypes();
