#include "platform/Clock.h"

#include <QElapsedTimer>
#include <QThread>

namespace {

class SystemClock final : public Clock {
public:
    SystemClock() { m_timer.start(); }
    qint64 ticks() override { return m_timer.nsecsElapsed() * 60 / 1'000'000'000; }
    qint64 microseconds() override { return m_timer.nsecsElapsed() / 1000; }
    QDateTime now() override { return QDateTime::currentDateTime(); }
    void delay(double seconds) override
    {
        if (seconds > 0)
            QThread::usleep(static_cast<unsigned long>(seconds * 1'000'000));
    }

private:
    QElapsedTimer m_timer;
};

} // namespace

template <>
Clock& Seam<Clock>::defaultInstance()
{
    static SystemClock instance;
    return instance;
}
