#pragma once

// The desktop implementations of the platform services: message dialogs,
// the keyboard state and the system's icons.
namespace DesktopServices {

// Installs them for the rest of the process. Needs a QApplication.
void install();

} // namespace DesktopServices
