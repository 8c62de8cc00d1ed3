#include "shell/Startup.h"
#include "shell/TerminationSignals.h"

int main(int argc, char** argv) {
    TerminationSignals::hold();
    return Startup::run(argc, argv);
}
