#pragma once

#include <QWebEngineView>

// The change-log window's page viewer. The Edit menu's commands reach it by
// these slot names while it (or the engine's widget inside it) has the
// keyboard focus, and act on the page.
class ChangeLogViewer : public QWebEngineView {
    Q_OBJECT
public:
    explicit ChangeLogViewer(QWidget* parent = nullptr);

public slots:
    void cut();
    void copy();
    void paste();
    void del(); // the Edit menu's Clear: removes the selection
    void selectAll();
};
