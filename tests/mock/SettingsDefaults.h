#pragma once

// The settings values as the program starts with them, for tests that
// change them: each test begins and ends with the values a run begins with.
namespace SettingsDefaults {

// Puts all eleven settings values back to what they held before the test
// program ran any code of its own.
void restore();

} // namespace SettingsDefaults
