#pragma once

// The desktop implementations of the platform services: message dialogs,
// the keyboard state, the system's icons and the document icons.
namespace DesktopServices {

// Installs them for the rest of the process. Needs a QApplication.
void install();

} // namespace DesktopServices
