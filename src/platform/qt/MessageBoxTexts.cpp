/*
 * Gives the message box's own Show Details and Hide Details captions from the program's text
 * table, through a translator installed once on the application; any other lookup returns an empty
 * string, so the toolkit keeps its own text.
 */
#include "platform/qt/MessageBoxTexts.h"

#include <QCoreApplication>
#include <QPointer>

#include <cstring>

#include "texts/Localized.h"

void MessageBoxTexts::install() {
    // Cleared when the application that parents it is destroyed, so a later install can run again.
    static QPointer<MessageBoxTexts> installed;
    QCoreApplication* application = QCoreApplication::instance();
    if (installed || !application)
        return;
    installed = new MessageBoxTexts;
    installed->setParent(application);
    QCoreApplication::installTranslator(installed);
}

QString MessageBoxTexts::translate(const char* context, const char* sourceText, const char*,
                                   int) const {
    if (!context || !sourceText || std::strcmp(context, "QMessageBox") != 0)
        return {};
    if (std::strcmp(sourceText, "Show Details...") == 0)
        return Localized::kAlert_ShowDetails();
    if (std::strcmp(sourceText, "Hide Details...") == 0)
        return Localized::kAlert_HideDetails();
    return {};
}
