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
    // The local date and time now, to the second.
    virtual QDateTime now() = 0;
    // Waits the given number of seconds. On the main thread of a running
    // application the windows keep repainting and the timers keep running
    // meanwhile (user input waits until the delay is over); any other
    // thread sleeps.
    virtual void delay(double seconds) = 0;
};
