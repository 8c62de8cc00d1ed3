#pragma once

#include <QFileInfo>
#include <QList>
#include <QMap>
#include <QString>

// An Apple event as the platform layer hands it over: its class and
// identifier, and its descriptor-list parameters by keyword ("----" is the
// direct object). On Linux the layer makes the open-documents event itself
// from the command line and from a second start.
struct AppleEvent {
    QString eventClass;
    QString eventID;
    QMap<QString, QList<QFileInfo>> descriptorLists;

    static AppleEvent openDocuments(const QList<QFileInfo>& items) {
        AppleEvent event;
        event.eventClass = QStringLiteral("aevt");
        event.eventID = QStringLiteral("odoc");
        event.descriptorLists.insert(QStringLiteral("----"), items);
        return event;
    }
};
