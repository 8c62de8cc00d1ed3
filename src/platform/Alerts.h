#pragma once

#include <QString>

#include "platform/Seam.h"

class QObject;

// A message dialog as the program describes it: an icon, a message and an
// explanation, and up to three buttons.
struct MessageDialogSpec {
    enum Icon { Note = 0, Caution = 1, Stop = 2 };

    int icon = Caution;
    QString message;
    QString explanation;
    // Shown only on request ("Show Details"); empty for none.
    QString details;
    QString actionCaption = QStringLiteral("OK");
    bool actionVisible = true;
    QString cancelCaption = QStringLiteral("Cancel");
    bool cancelVisible = false;
    QString alternateCaption;
    bool alternateVisible = false;
    // A window (QWidget) the dialog is modal to, or null for application-modal.
    QObject* parent = nullptr;
};

enum class DialogButton { Action, Cancel, Alternate };

// Modal alerts and message boxes. The desktop layer shows real dialogs;
// without a display the default writes the text to standard error and
// answers with the action button.
class Alerts : public Seam<Alerts> {
public:
    // A plain modal message box with one OK button.
    virtual void messageBox(const QString& text) = 0;
    // A message dialog; returns when the user closes it, with the button pressed.
    virtual DialogButton showDialog(const MessageDialogSpec& spec) = 0;
};
