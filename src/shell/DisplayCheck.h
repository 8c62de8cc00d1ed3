#pragma once

#include <QString>

// Whether this start can show windows at all. Without a display the toolkit
// would end the process on the spot, leaving the instance lock behind and
// the documents unopened without a word; the start says so instead.
namespace DisplayCheck {

// What is missing, in words for the terminal ("DISPLAY is not set", "the
// display :5 does not answer"); empty when a display answers, or when the
// toolkit is told to draw somewhere else (offscreen) or on a display
// reached over the network, which it finds out about itself.
QString missing();

} // namespace DisplayCheck
