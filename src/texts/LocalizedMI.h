#pragma once

#include <QString>

// Texts of the details sheet, looked up in the user's language at every call.
namespace LocalizedMI {

QString kInfo(const QString& lang = QString());                    // "Info"
QString kValue(const QString& lang = QString());                   // "Value"
QString kMicrosecond(const QString& lang = QString());             // "Microsecond"
QString kFileName(const QString& lang = QString());                // "File Name"
QString kFinderInfo_Creator(const QString& lang = QString());      // "Finder Info: Creator"
QString kFinderInfo_Type(const QString& lang = QString());         // "Finder Info: File Type"
QString kLabel_FileSize(const QString& lang = QString());          // "File Size: "
QString kLabel_Created(const QString& lang = QString());           // "Created:"
QString kLabel_Saved(const QString& lang = QString());             // "Compatible:"
QString kLabel_Refer_to_the_List(const QString& lang = QString()); // "Refer to the List"
QString kDecision(const QString& lang = QString());                // "Decision"
QString kClose(const QString& lang = QString());                   // "Close"

} // namespace LocalizedMI
