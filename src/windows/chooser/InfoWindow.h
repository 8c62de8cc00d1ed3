#pragma once

#include <QDialog>

#include "inspection/FileClass.h"

// The chooser window: one document that was not opened directly, its
// versions and warnings, and the installed versions to open it with.
class InfoWindow : public QDialog {
    Q_OBJECT

public:
    explicit InfoWindow(QWidget* parent = nullptr);
    ~InfoWindow() override;

    FileClassPtr theFileClass;
    bool showAlertIcon = true;

    // Fills the window from theFileClass: false for the first fill, true
    // when the record was replaced while the window is open.
    virtual void SetView(bool refreshOnly);
    // Shows the window application-modal and returns when it has closed.
    int ShowModal();

    // The warning bubble for theFileClass, if it calls for one.
    virtual void runAttachedWindow();
    virtual void removeAttachedWindow();
    void closeAttachedWindow();
};
