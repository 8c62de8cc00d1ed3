#pragma once

#include <QString>

// The three texts of the chooser window and the details sheet that live
// beside the size formatter, looked up in the user's language at every call.
namespace MyGlobal {

QString
kNotDetected(const QString& lang = QString()); // "-- Not detected due to limiting read size --"
QString kDetectInfo(const QString& lang = QString()); // "Detect"
QString kDetect_Info_without_Limiting_Read_Size(
    const QString& lang = QString()); // "Detect without Time Limit"

} // namespace MyGlobal
