#include "windows/changelog/viewer/ChangeLogViewerModule.h"

#include <QtWebEngineQuick/qtwebenginequickglobal.h>

#include "windows/changelog/viewer/ChangeLogViewer.h"

ChangeLogPage* ChangeLogViewerModule::createPage(QWidget* parent) {
    // A program that links the engine has it make its shared OpenGL context
    // before the application object exists. Loaded later, as here, the
    // engine needs that done once before its first view, or it crashes; it
    // says on standard error that it prefers the early way.
    static const bool ready = [] {
        QtWebEngineQuick::initialize();
        return true;
    }();
    Q_UNUSED(ready);
    return new ChangeLogViewer(parent);
}
