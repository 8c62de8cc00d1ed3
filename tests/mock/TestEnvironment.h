#pragma once

#include <QString>

// Every test process runs with a home and data folder of its own, so that
// nothing a test writes reaches the user's real settings.
namespace TestEnvironment {

// Points HOME, XDG_DATA_HOME, XDG_CONFIG_HOME and XDG_CACHE_HOME at a fresh
// temporary folder. Called once, before the application object exists.
void isolateHome();

// The folder isolateHome() made.
QString home();

// A fresh, empty data folder (XDG_DATA_HOME) for the current test; the
// settings store looks for its folder there.
QString freshDataHome();

// A character device that reads zero bytes without end: a node made in
// folder where the system allows it, so that a fault of the code under test
// cannot reach the system's own; /dev/zero otherwise.
QString zeroDevice(const QString& folder);

// Readings ask the XMP toolkit in the bundle's XMP reader (the test
// programs lie outside the bundle). Called once by each test program's main.
void useBundleXmpReader();

} // namespace TestEnvironment
