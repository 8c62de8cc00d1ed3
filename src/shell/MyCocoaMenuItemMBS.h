#pragma once

#include <QAction>
#include <QString>

// An item of the Dock menu; tag 0 shows the preferences window.
class MyCocoaMenuItemMBS : public QAction {
    Q_OBJECT
public:
    explicit MyCocoaMenuItemMBS(QObject* parent = nullptr);
    void CreateMenuItem(const QString& title, const QString& keyEquivalent);
    qint64 tag = 0;
    virtual void Event_Action();
};
