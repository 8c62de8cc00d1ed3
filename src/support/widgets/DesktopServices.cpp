/*
 * Function-local statics give each service one object that lives to the end of the process, so the
 * pointers handed to install stay valid; a second call installs the same objects again.
 */
#include "support/widgets/DesktopServices.h"

#include "platform/qt/QtAlerts.h"
#include "platform/qt/QtDocumentIcons.h"
#include "platform/qt/QtIconProvider.h"
#include "platform/qt/QtKeyboard.h"

namespace DesktopServices {

void install() {
    static QtAlerts alerts;
    static QtKeyboard keyboard;
    static QtIconProvider icons;
    static QtDocumentIcons documentIcons;
    Alerts::install(&alerts);
    Keyboard::install(&keyboard);
    IconProvider::install(&icons);
    DocumentIcons::install(&documentIcons);
}

} // namespace DesktopServices
