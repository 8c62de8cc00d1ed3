#pragma once

#include <QDateTime>

#include "platform/Seam.h"

// Time as the program reads it, so that tests need not wait.
class Clock : public Seam<Clock> {
public:
    // The system tick counter: 60 ticks a second, from an arbitrary start.
    virtual qint64 ticks() = 0;
    // A monotonic microsecond counter, from an arbitrary start.
    virtual qint64 microseconds() = 0;
    // The local date and time now.
    virtual QDateTime now() = 0;
    // Blocks the calling thread for the given number of seconds.
    virtual void delay(double seconds) = 0;
};
