#pragma once

#include "platform/Alerts.h"

// Message boxes and message dialogs as QMessageBox: note, caution and stop
// icons, and up to three buttons (action, cancel, alternate).
class QtAlerts final : public Alerts {
public:
    void messageBox(const QString& text) override;
    DialogButton showDialog(const MessageDialogSpec& spec) override;
};
