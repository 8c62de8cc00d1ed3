#pragma once

// The program's start: declares the document types, creates the
// application object with its menu bar, hands documents to a running
// instance or becomes it, and runs the event loop.
namespace Startup {
int run(int argc, char** argv);

// The desktop implementations of the platform services (message dialogs,
// the keyboard state, the system's icons, the document icons), installed
// for the rest of the process. Needs a QApplication.
void installDesktopServices();
} // namespace Startup
