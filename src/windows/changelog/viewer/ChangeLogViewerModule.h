#pragma once

#include <QObject>

#include "windows/changelog/ChangeLogPageFactory.h"

// The entry of the change-log viewer module, the one part of the program
// that links the web engine. The program loads it when a change-log window
// opens, so that a run without one never loads the engine.
class ChangeLogViewerModule : public QObject, public ChangeLogPageFactory {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID ChangeLogPageFactory_iid)
    Q_INTERFACES(ChangeLogPageFactory)
public:
    ChangeLogPage* createPage(QWidget* parent) override;
};
