#pragma once

#include <QWebEngineView>

#include "windows/changelog/ChangeLogPage.h"

// The change-log window's page viewer. The Edit menu's commands reach it by
// these slot names while it (or the engine's widget inside it) has the
// keyboard focus, and act on the page. The page is for reading: nothing in
// it can be cut, pasted or deleted, and Copy needs a selection
// (hasSelection).
class ChangeLogViewer : public QWebEngineView, public ChangeLogPage {
    Q_OBJECT
    Q_PROPERTY(bool readOnly READ isReadOnly CONSTANT)
public:
    explicit ChangeLogViewer(QWidget* parent = nullptr);

    QWidget* widget() override;
    void runScript(const QString& script) override;
    void load(const QUrl& address) override;
    QUrl requestedUrl() const override;
    bool isReadOnly() const { return true; }

public slots:
    void copy();
    void selectAll();
};
