#include "windows/changelog/viewer/ChangeLogViewer.h"

#include <QWebEnginePage>

ChangeLogViewer::ChangeLogViewer(QWidget* parent) : QWebEngineView(parent) {}

QWidget* ChangeLogViewer::widget() {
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

void ChangeLogViewer::cut() {
    page()->triggerAction(QWebEnginePage::Cut);
}

void ChangeLogViewer::copy() {
    page()->triggerAction(QWebEnginePage::Copy);
}

void ChangeLogViewer::paste() {
    page()->triggerAction(QWebEnginePage::Paste);
}

void ChangeLogViewer::del() {
    // The engine has no action of its own for Clear; the editing command
    // of the page does the same as the Delete key on a selection.
    page()->runJavaScript(QStringLiteral("document.execCommand(\"delete\");"));
}

void ChangeLogViewer::selectAll() {
    page()->triggerAction(QWebEnginePage::SelectAll);
}
