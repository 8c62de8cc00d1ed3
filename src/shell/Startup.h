#pragma once

// The program's start: declares the document types, creates the
// application object with its menu bar, hands documents to a running
// instance or becomes it, and runs the event loop.
namespace Startup {
int run(int argc, char** argv);
}
