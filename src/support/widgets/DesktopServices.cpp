#include "support/widgets/DesktopServices.h"

#include "platform/qt/QtAlerts.h"
#include "platform/qt/QtIconProvider.h"
#include "platform/qt/QtKeyboard.h"

namespace DesktopServices {

void install() {
    static QtAlerts alerts;
    static QtKeyboard keyboard;
    static QtIconProvider icons;
    Alerts::install(&alerts);
    Keyboard::install(&keyboard);
    IconProvider::install(&icons);
}

} // namespace DesktopServices
