#pragma once

#include <QString>

#include "platform/Seam.h"

class Alerts;

// A driver that runs the program without a person: the end-to-end tests
// load one to follow a run and to answer its alerts and choosers. An
// ordinary run has none, and then nothing here does anything.
class Automation : public Seam<Automation> {
public:
    // The name of the environment variable that names a driver's module.
    static constexpr const char* kModuleVariable = "TAVI_AI_AUTOMATION";

    // Alerts answered by the driver instead of a person; null keeps the
    // desktop's.
    virtual Alerts* alerts() { return nullptr; }
    // A moment of the run that a driver may wait for; told from whichever
    // thread it happens on.
    virtual void note(const QString& line) { static_cast<void>(line); }

    // Where the environment names a driver's module by its absolute path,
    // loads it and puts the driver it makes, and the driver's alerts, in
    // place of these. Called once the desktop's services are in place.
    static void loadIfNamed();
};

// What a driver's module exports as taviAutomation, with C linkage: the
// driver, made once the application object exists; null where the module
// declines to drive this run.
using AutomationFactory = Automation* (*)();
