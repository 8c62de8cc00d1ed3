/*
 * Sends the platform's open requests to a single virtual OpenDocument. File-open events come
 * through an event filter on the application object, and open-documents Apple events come through
 * deliver. The filter is installed only if the application object already exists when this object
 * is built. The base OpenDocument ignores the items, so a subclass has to override it.
 */
#include "shell/DropApplication.h"

#include <QCoreApplication>
#include <QFileOpenEvent>

DropApplication::DropApplication() {
    if (QCoreApplication::instance())
        QCoreApplication::instance()->installEventFilter(this);
}

DropApplication::~DropApplication() = default;

bool DropApplication::Event_AppleEventReceived(const AppleEvent& event, const QString& eventClass,
                                               const QString& eventID) {
    // Both class and identifier are compared without regard to case. Any other event returns false
    // so that the caller can handle it.
    if (eventClass.compare(QLatin1String("aevt"), Qt::CaseInsensitive) != 0 ||
        eventID.compare(QLatin1String("odoc"), Qt::CaseInsensitive) != 0)
        return false;
    const auto direct = event.descriptorLists.constFind(QStringLiteral("----"));
    // An open-documents event without a direct object is reported as unhandled.
    if (direct == event.descriptorLists.constEnd())
        return false;
    QList<QFileInfo> items;
    for (qsizetype i = 0; i < direct->size(); ++i)
        items.append(direct->at(i));
    OpenDocument(items);
    return true;
}

void DropApplication::Event_DocumentOpened(const QFileInfo& item) {
    OpenDocument(QList<QFileInfo>{item});
}

bool DropApplication::deliver(const AppleEvent& event) {
    return Event_AppleEventReceived(event, event.eventClass, event.eventID);
}

void DropApplication::OpenDocument(const QList<QFileInfo>&) {}

bool DropApplication::eventFilter(QObject* watched, QEvent* event) {
    if (watched == QCoreApplication::instance() && event->type() == QEvent::FileOpen) {
        const auto* open = static_cast<QFileOpenEvent*>(event);
        Event_DocumentOpened(QFileInfo(open->file()));
        // Returning true consumes the event, so Qt does not process it any further.
        return true;
    }
    return QObject::eventFilter(watched, event);
}
