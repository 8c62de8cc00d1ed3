#pragma once

#include <QFileInfo>
#include <QList>
#include <QString>

#include <memory>

#include "platform/Picture.h"
#include "platform/Shell.h"

// The installed Photoshop versions. Photoshop documents are never queued:
// the chooser window opens them at once with OpenWith.
namespace PhotoshopApp {

class AppClass {
public:
    bool isbooted = false;
    QFileInfo appPackege; // an "Adobe Photoshop*.app" bundle
    QString version;
    PicturePtr icon; // 18 points, may be null
};

using AppClassPtr = std::shared_ptr<AppClass>;

// Every Photoshop bundle found, ascending by version.
extern QList<AppClassPtr> AppClassALL;

void getAppALL();
void getAppALLRefresh();
bool IsAppBooted(const QFileInfo& app);
// The name of the folder holding the bundle without "Adobe Photoshop ".
QString getAppName(const AppClassPtr& entry);
QString getAppFullVersion(const QFileInfo& app);
// The bundle's folder name and version, as the chooser lists it:
// "Adobe Photoshop 2024 (25.0.0)".
QString VersionLabel(const AppClassPtr& entry);
// The same launch as IllustratorApp::OpenWith, with its result.
bool OpenWith(const QFileInfo& bundle, const QString& paths, Shell::Result* result = nullptr);

} // namespace PhotoshopApp
