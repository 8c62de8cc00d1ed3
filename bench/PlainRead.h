#pragma once

#include <QByteArray>
#include <QElapsedTimer>

#include <cstdlib>
#include <fcntl.h>
#include <unistd.h>
#include <vector>

// What a program that only reads the file pays: a read loop, front to back.
// The reading benchmarks hold their figures against it.
inline double plainReadSeconds(const QByteArray& path) {
    static std::vector<char> buffer(128 * 1024);
    QElapsedTimer timer;
    timer.start();
    const int fd = ::open(path.constData(), O_RDONLY);
    if (fd < 0)
        std::abort();
    while (::read(fd, buffer.data(), buffer.size()) > 0) {
    }
    ::close(fd);
    return static_cast<double>(timer.nsecsElapsed()) / 1e9;
}

template <class F> double secondsOf(F&& work) {
    QElapsedTimer timer;
    timer.start();
    work();
    return static_cast<double>(timer.nsecsElapsed()) / 1e9;
}
