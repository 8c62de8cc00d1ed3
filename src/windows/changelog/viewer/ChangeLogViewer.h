#pragma once

#include <QWebEngineView>

#include "windows/changelog/ChangeLogPage.h"

// The change-log window's page viewer. The Edit menu's commands reach it by
// these slot names while it (or the engine's widget inside it) has the
// keyboard focus, and act on the page.
class ChangeLogViewer : public QWebEngineView, public ChangeLogPage {
    Q_OBJECT
public:
    explicit ChangeLogViewer(QWidget* parent = nullptr);

    QWidget* widget() override;
    void runScript(const QString& script) override;
    void load(const QUrl& address) override;
    QUrl requestedUrl() const override;

public slots:
    void cut();
    void copy();
    void paste();
    void del(); // the Edit menu's Clear: removes the selection
    void selectAll();
};
