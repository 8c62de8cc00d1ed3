#include "platform/Clock.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QThread>
#include <QTimer>

#include <mutex>

namespace {

class SystemClock final : public Clock {
public:
    SystemClock() { m_timer.start(); }
    qint64 ticks() override { return m_timer.nsecsElapsed() * 60 / 1'000'000'000; }
    qint64 microseconds() override { return m_timer.nsecsElapsed() / 1000; }
    QDateTime now() override {
        // The local time takes a look at the system's time zone file every
        // time it is asked; the time of day in UTC does not. A zone's offset
        // changes on a whole second at the earliest, so the local time is
        // worked out once for each second of UTC.
        const qint64 second = QDateTime::currentMSecsSinceEpoch() / 1000;
        const std::lock_guard lock(m_localMutex);
        if (second != m_second || !m_local.isValid()) {
            m_local = QDateTime::fromMSecsSinceEpoch(second * 1000, Qt::LocalTime);
            m_second = second;
        }
        return m_local;
    }
    void delay(double seconds) override {
        if (!(seconds > 0))
            return;
        const QCoreApplication* application = QCoreApplication::instance();
        if (!application || QThread::currentThread() != application->thread()) {
            QThread::usleep(static_cast<unsigned long>(seconds * 1'000'000));
            return;
        }
        // A sleeping main thread would freeze the windows (a progress wheel
        // would stand still): the wait runs the event loop instead, holding
        // back the user's input, which arrives once the wait is over.
        QEventLoop loop;
        const int ms = static_cast<int>(qMin(seconds * 1000, 2'000'000'000.0));
        QTimer::singleShot(ms, Qt::PreciseTimer, &loop, &QEventLoop::quit);
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    }

private:
    QElapsedTimer m_timer;
    std::mutex m_localMutex;
    qint64 m_second = 0;
    QDateTime m_local;
};

} // namespace

template <> Clock& Seam<Clock>::defaultInstance() {
    static SystemClock instance;
    return instance;
}
