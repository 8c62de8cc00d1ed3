#pragma once

// Lets the end-to-end tests drive the real program without a person: only
// when the environment variable TAVI_AI_TEST_AUTOCLOSE is set (never in
// ordinary use), every alert is written to the test log and answered with
// its action button, and every modal chooser window is logged and cancelled,
// after TAVI_AI_TEST_AUTOCLOSE milliseconds or, when TAVI_AI_TEST_RELEASE
// names a file, once that file exists. The log is the file named by
// TAVI_AI_TEST_LOG (standard error without it).
class QString;

namespace TestAutomation {

// Installs the automation when the environment asks for it; returns whether it did.
bool installIfRequested();

// Writes one line to the test log (does nothing without the automation).
void log(const QString& line);

} // namespace TestAutomation
