#pragma once

#include <QString>
#include <QUrl>

class QWidget;

// The change-log window's page viewer, as the window sees it. The viewer and
// the web engine behind it live in a module of their own that is loaded only
// when a change-log window opens; this is all the window asks of it.
class ChangeLogPage {
public:
    virtual ~ChangeLogPage() = default;

    // The viewer itself, to be placed in the window.
    virtual QWidget* widget() = 0;
    // Runs script in the page's document.
    virtual void runScript(const QString& script) = 0;
    // Asks for the page at address; returns at once.
    virtual void load(const QUrl& address) = 0;
    // The address last asked for.
    virtual QUrl requestedUrl() const = 0;
};
