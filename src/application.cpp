// The application, loaded by the front door once this start runs documents
// itself.
#include "door/ApplicationEntry.h"
#include "shell/Startup.h"

extern "C" __attribute__((visibility("default"))) int
tavi_application_main(int argc, char** argv, const TaviDoorState* door) {
    static_cast<void>(argc); // every argument after the name is a document, taken by the door
    return Startup::run(argv, *door);
}
