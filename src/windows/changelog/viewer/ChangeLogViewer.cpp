/*
 * The web-engine viewer behind ChangeLogPage: each interface call goes straight to the view or its
 * page, and Copy and Select All trigger the page's own actions.
 */
#include "windows/changelog/viewer/ChangeLogViewer.h"

#include <QWebEnginePage>

ChangeLogViewer::ChangeLogViewer(QWidget* parent) : QWebEngineView(parent) {}

QWidget* ChangeLogViewer::widget() {
    // The view itself is what the window places.
    return this;
}

void ChangeLogViewer::runScript(const QString& script) {
    page()->runJavaScript(script);
}

void ChangeLogViewer::load(const QUrl& address) {
    QWebEngineView::load(address);
}

QUrl ChangeLogViewer::requestedUrl() const {
    return page()->requestedUrl();
}

void ChangeLogViewer::copy() {
    page()->triggerAction(QWebEnginePage::Copy);
}

void ChangeLogViewer::selectAll() {
    page()->triggerAction(QWebEnginePage::SelectAll);
}
