#include "platform/Clock.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QThread>
#include <QTimer>

namespace {

class SystemClock final : public Clock {
public:
    SystemClock() { m_timer.start(); }
    qint64 ticks() override { return m_timer.nsecsElapsed() * 60 / 1'000'000'000; }
    qint64 microseconds() override { return m_timer.nsecsElapsed() / 1000; }
    QDateTime now() override { return QDateTime::currentDateTime(); }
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
};

} // namespace

template <> Clock& Seam<Clock>::defaultInstance() {
    static SystemClock instance;
    return instance;
}
