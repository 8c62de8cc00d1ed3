/*
 * Shows one OK alert for a skipped document: the read or handle message names it, followed by the
 * reason and the skipped note.
 */
#include "shell/DocumentFailure.h"

#include "support/Globals.h"
#include "texts/Localized.h"

void reportDocumentFailure(const QString& name, bool reading, const QString& reason) {
    const QString message =
        reading ? Localized::kAlert_DocumentNotRead() : Localized::kAlert_DocumentNotHandled();
    Globals::ShowAlertModalOK(message.arg(name),
                              reason + QChar(13) + Localized::kAlert_DocumentSkipped());
}
