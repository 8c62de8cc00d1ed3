#pragma once

#include <QtPlugin>

class ChangeLogPage;
class QWidget;

// What the change-log viewer module offers: it makes page viewers.
class ChangeLogPageFactory {
public:
    virtual ~ChangeLogPageFactory() = default;

    // A new viewer, a child widget of parent, which owns and deletes it.
    virtual ChangeLogPage* createPage(QWidget* parent) = 0;
};

#define ChangeLogPageFactory_iid "ai.tavi.ChangeLogPageFactory/1"
Q_DECLARE_INTERFACE(ChangeLogPageFactory, ChangeLogPageFactory_iid)
