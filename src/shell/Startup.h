#pragma once

struct TaviDoorState;

// The application's start, once the front door has settled that this start
// runs documents itself: declares the document types, creates the
// application object with its menu bar, serves later starts when it is the
// instance, and runs the event loop.
namespace Startup {
int run(char** argv, const TaviDoorState& door);

// The desktop implementations of the platform services (message dialogs,
// the keyboard state, the system's icons, the document icons), installed
// for the rest of the process. Needs a QApplication.
void installDesktopServices();
} // namespace Startup
