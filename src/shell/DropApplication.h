#pragma once

#include <QFileInfo>
#include <QList>
#include <QObject>
#include <QString>

#include "shell/AppleEvent.h"

// Turns every open request, the open-documents Apple event or a single
// opened document, into one OpenDocument call with all of its items.
class DropApplication : public QObject {
    Q_OBJECT
public:
    DropApplication();
    ~DropApplication() override;

    // True when the event was an open-documents event and has been handled.
    virtual bool Event_AppleEventReceived(const AppleEvent& event, const QString& eventClass,
                                          const QString& eventID);
    virtual void Event_DocumentOpened(const QFileInfo& item);

    // Convenience for the platform layer: hands an Apple event to the handler
    // with its own class and identifier.
    bool deliver(const AppleEvent& event);

protected:
    // The OpenDocument event: the documents of one open request, in order.
    virtual void OpenDocument(const QList<QFileInfo>& items);

    // Qt delivers the system's file-open requests (macOS) as QFileOpenEvent.
    bool eventFilter(QObject* watched, QEvent* event) override;
};
