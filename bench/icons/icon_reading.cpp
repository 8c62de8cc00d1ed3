// Bundle icons, ordinary and crafted, read the two ways the program reads
// them: the chooser's row icon (18 points at both resolutions) and the
// icon import drawing the document icons for the desktop's themes. Each
// reading runs in a process of its own with its address space limited to
// 1 GiB, as on a small machine; the table pairs every crafted icon with
// the ordinary one: the time of the reading and of the whole process, and
// the process's peak resident memory.
//
//     bench_icon_reading [ROUNDS]
//
// Goals: every crafted icon gives the generic icon (or no theme entry; an
// ordinary one padded to the size cap its own image),
// the process ends normally, in at most twice the time of the ordinary
// icon and within 50 MB of its peak memory. Exits with 1 when one is missed.
// The last row, a bundle without an icon file, shows what the generic icon
// itself costs: the icon theme is looked up for it.
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include "mock/HostileIcons.h"
#include "platform/qt/QtDocumentIcons.h"
#include "platform/qt/QtIconProvider.h"
#include "platform/qt/QtPicture.h"

namespace {

constexpr rlim_t kAddressSpace = rlim_t(1) << 30;

struct Shape {
    const char* name;
    QByteArray (*make)();
    bool own = false; // whether the icon's own image shows, or the generic one
};

const Shape kShapes[] = {
    {"ordinary", [] { return HostileIcons::ordinaryIcns(); }, true},
    {"28 bytes", &HostileIcons::wrappedLength28},
    {"44 bytes", &HostileIcons::wrappedLength44},
    {"16 entries, one 4096 px", [] { return HostileIcons::entriesOnOneImage(16); }},
    {"32 entries, one 4096 px", [] { return HostileIcons::entriesOnOneImage(32); }},
    {"16 images of 4096 px", [] { return HostileIcons::manyLargeImages(16); }},
    {"63 images, one 16 MiB mask",
     [] { return HostileIcons::imagesSharingAHugeMask(63, 16 * 1024 * 1024 - 4096); }},
    {"1024 px, 15 GiB beyond it",
     [] { return HostileIcons::pngInflatingBeyondTheImage(1024, 15LL << 30); }},
    {"ordinary, 16 MiB in all",
     [] {
         const QByteArray icon = HostileIcons::ordinaryIcns();
         return HostileIcons::icns(
             {icon.mid(8),
              HostileIcons::block("junk", QByteArray(16 * 1024 * 1024 - 64 - icon.size(), 'x'))});
     },
     true},
    {"16 px, 12 MiB of text", [] { return HostileIcons::pngWithText(16, 12 * 1024 * 1024); }, true},
    {"2,000 MB sparse", nullptr},
    {"no icon file at all", [] { return QByteArray(); }},
};

double seconds() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return double(now.tv_sec) + double(now.tv_nsec) / 1e9;
}

// The child: one reading, its time in milliseconds on stdout, and whether
// it gave an icon of the file's own ("own") or not ("generic").
int child(int argc, char** argv) {
    const QString road = QString::fromLocal8Bit(argv[2]);
    const QString bundle = QString::fromLocal8Bit(argv[3]);
    QApplication application(argc, argv);
    const QString icon = bundle + QStringLiteral("/Contents/Resources/ai.icns");
    QElapsedTimer clock;
    clock.start();
    bool own = false;
    if (road == QLatin1String("chooser")) {
        const QImage image =
            toIcon(QtIconProvider().fileIcon(bundle, 18)).pixmap(QSize(18, 18), 2.0).toImage();
        own = image.pixelColor(image.width() / 2, image.height() / 2) == QColor(0xC8, 0x1E, 0x28);
    } else {
        own = QtDocumentIcons().show(icon, icon);
    }
    std::printf("%.3f %s\n", double(clock.nsecsElapsed()) / 1e6, own ? "own" : "generic");
    return 0;
}

struct Run {
    bool ended = false; // normally, with exit code 0
    double readMs = 0;
    double wholeMs = 0;
    double peakMb = 0;
    bool own = false;
};

Run runChild(const char* self, const char* road, const QString& bundle, const QString& data) {
    Run run;
    int out[2];
    if (::pipe(out) != 0)
        return run;
    QDir().mkpath(data);
    ::chmod(data.toLocal8Bit().constData(), 0700);
    const double start = seconds();
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::dup2(out[1], 1);
        ::close(out[0]);
        const rlimit limit{kAddressSpace, kAddressSpace};
        ::setrlimit(RLIMIT_AS, &limit);
        ::setenv("XDG_DATA_HOME", data.toLocal8Bit().constData(), 1);
        ::setenv("XDG_RUNTIME_DIR", data.toLocal8Bit().constData(), 1);
        ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
        const std::string path = bundle.toLocal8Bit().toStdString();
        ::execl(self, self, "--child", road, path.c_str(), static_cast<char*>(nullptr));
        ::_exit(127);
    }
    ::close(out[1]);
    std::string text;
    char buffer[256];
    for (ssize_t got; (got = ::read(out[0], buffer, sizeof buffer)) > 0;)
        text.append(buffer, size_t(got));
    ::close(out[0]);
    int status = 0;
    rusage usage{};
    ::wait4(pid, &status, 0, &usage);
    run.wholeMs = (seconds() - start) * 1000;
    run.peakMb = double(usage.ru_maxrss) / 1024;
    run.ended = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    char kind[16] = {};
    run.ended = run.ended && std::sscanf(text.c_str(), "%lf %15s", &run.readMs, kind) == 2;
    run.own = std::string(kind) == "own";
    return run;
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

} // namespace

int main(int argc, char** argv) {
    if (argc >= 4 && std::string(argv[1]) == "--child")
        return child(argc, argv);
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;

    QTemporaryDir dir;
    std::vector<QString> bundles;
    for (const Shape& shape : kShapes) {
        const QString bundle = dir.filePath(QString::number(bundles.size())) +
                               QStringLiteral("/Adobe Illustrator.app");
        QDir().mkpath(bundle + QStringLiteral("/Contents/Resources"));
        QFile plist(bundle + QStringLiteral("/Contents/Info.plist"));
        plist.open(QIODevice::WriteOnly);
        plist.write("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>"
                    "<key>CFBundleIconFile</key><string>ai</string></dict></plist>\n");
        QFile icon(bundle + QStringLiteral("/Contents/Resources/ai.icns"));
        icon.open(QIODevice::WriteOnly);
        if (!shape.make)
            icon.resize(qint64(2000) << 20);
        else if (const QByteArray bytes = shape.make(); !bytes.isEmpty())
            icon.write(bytes);
        else
            icon.remove();
        bundles.push_back(bundle);
    }

    bool met = true;
    std::printf("%-26s %-8s %9s %9s %7s %9s %8s %s\n", "icon", "road", "read ms", "run ms", "x run",
                "peak MB", "+MB", "shows");
    for (const char* road : {"chooser", "import"}) {
        double ordinaryRun = 0;
        double ordinaryPeak = 0;
        for (size_t i = 0; i < bundles.size(); ++i) {
            std::vector<double> read, whole, peak;
            bool ended = true;
            bool own = false;
            for (int round = 0; round < rounds; ++round) {
                const QString data = dir.filePath(
                    QStringLiteral("data-%1-%2-%3").arg(QLatin1String(road)).arg(i).arg(round));
                const Run run = runChild(argv[0], road, bundles[i], data);
                ended = ended && run.ended;
                own = run.own;
                read.push_back(run.readMs);
                whole.push_back(run.wholeMs);
                peak.push_back(run.peakMb);
            }
            const double runMs = median(whole);
            const double peakMb = *std::max_element(peak.begin(), peak.end());
            if (i == 0) {
                ordinaryRun = runMs;
                ordinaryPeak = peakMb;
            }
            const bool expected = own == kShapes[i].own;
            const bool ok =
                ended && expected && runMs <= 2 * ordinaryRun && peakMb <= ordinaryPeak + 50;
            met = met && ok;
            std::printf("%-26s %-8s %9.1f %9.1f %7.2f %9.1f %+8.1f %s%s\n", kShapes[i].name, road,
                        median(read), runMs, runMs / ordinaryRun, peakMb, peakMb - ordinaryPeak,
                        ended ? (own ? "own" : "generic") : "FAILED", ok ? "" : "  << goal missed");
        }
    }
    return met ? 0 : 1;
}
