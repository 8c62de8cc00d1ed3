#pragma once

// The program's start: creates the application object, installs the
// desktop services and runs the event loop.
namespace Startup {
int run(int argc, char** argv);
}
