// The program's front door. A start that finds the program running hands
// its documents over and ends within milliseconds, so this executable
// links no toolkit: the standard library and POSIX only. Only a start that
// runs documents itself (as the instance, or alone) loads the application,
// a module in the bundle's PlugIns folder.
#include <dlfcn.h>
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "door/ApplicationEntry.h"
#include "door/CommandLineDocuments.h"
#include "door/FrontDoor.h"
#include "door/HeldSignals.h"
#include "door/InstanceFolder.h"
#include "outside/WalkAhead.h"

namespace {

// The application module in the bundle this executable belongs to.
std::string applicationModule() {
    char executable[PATH_MAX];
    const ssize_t size = ::readlink("/proc/self/exe", executable, sizeof executable);
    if (size <= 0 || size >= ssize_t(sizeof executable))
        return TAVI_APPLICATION_MODULE;
    const std::string path(executable, std::size_t(size));
    return path.substr(0, path.rfind('/')) + "/../PlugIns/" TAVI_APPLICATION_MODULE;
}

} // namespace

int main(int argc, char** argv) {
    HeldSignals::hold();
    // Who runs the documents is settled first, before anything else is
    // loaded: a later start hands over at once, and of several starts at
    // the same moment exactly one becomes the running instance.
    const std::vector<std::string> documents = CommandLineDocuments::of(argc, argv);
    const std::string folder = InstanceFolder::forThisUser();
    FrontDoor::Result door = FrontDoor::start(folder, documents);
    if (door.outcome == FrontDoor::Outcome::HandedOff)
        return 0;

    // The application's first question is which programs run: the walk
    // that answers it goes on while the application loads. The instance
    // also learns of every start of the program made from here on.
    std::unique_ptr<WalkAhead> walkAhead =
        WalkAhead::begin(door.outcome == FrontDoor::Outcome::Primary ? "/proc/self/exe" : nullptr);

    const std::string module = applicationModule();
    void* application = ::dlopen(module.c_str(), RTLD_LAZY | RTLD_LOCAL);
    const auto entry =
        application
            ? reinterpret_cast<TaviApplicationMain>(::dlsym(application, TAVI_APPLICATION_ENTRY))
            : nullptr;
    if (!entry) {
        std::fprintf(stderr, "%s: the application cannot be loaded (%s)%s\n", TAVI_APP_NAME,
                     ::dlerror(), documents.empty() ? "" : "; the documents were not opened");
        return 1;
    }
    std::vector<const char*> left;
    for (const std::string& path : door.left)
        left.push_back(path.c_str());
    const std::vector<int> holders(door.formerHolders.begin(), door.formerHolders.end());
    // The application owns the lock from here on: it lets it go when it
    // ends, however it ends, and nothing here lets it go a second time.
    const TaviDoorState state{door.outcome == FrontDoor::Outcome::Primary,
                              door.lock.handOver(),
                              folder.c_str(),
                              door.error.c_str(),
                              left.data(),
                              left.size(),
                              holders.data(),
                              holders.size(),
                              walkAhead.release()};
    return entry(argc, argv, &state);
}
