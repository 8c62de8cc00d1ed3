// What the real program loads: a run that never opens the change-log window
// never maps the web engine (the window's own tests see it loaded there) nor,
// serving its instance socket, a network library;
// the program's executable (the front door every start goes through) and
// the helper tools that every launch runs load no Qt.
#include <algorithm>

#include "e2e/shell/EndToEndFixture.h"

namespace {

using StartupLoads = ShellEndToEnd;

TEST_F(StartupLoads, ARunWithoutTheChangeLogNeverMapsTheWebEngine) {
    // A document that no installed version opens directly: the chooser shows
    // and waits for the release file.
    const QString old = illustratorDocument(QStringLiteral("old.ai"), QStringLiteral("17.0.0"));
    auto process = start({old}, path("release"));
    // Started, settings read, versions scanned, document read, a window shown.
    ASSERT_TRUE(waitForLog(QStringLiteral("chooser: old.ai")));
    QFile file(QStringLiteral("/proc/%1/maps").arg(process->processId()));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray maps = file.readAll();
    EXPECT_TRUE(maps.contains("libQt6Widgets")) << "the maps of the running program";
    EXPECT_FALSE(maps.contains("libQt6WebEngine"));
    EXPECT_FALSE(maps.contains("libQt6Quick"));
    EXPECT_FALSE(maps.contains("tavi_changelog_viewer"));
    // The instance serves its socket (it does here) without a network library.
    EXPECT_FALSE(maps.contains("libQt6Network"));
    EXPECT_FALSE(maps.contains("libkrb5"));

    QFile(path("release")).open(QIODevice::WriteOnly);
    ASSERT_TRUE(process->waitForFinished(20000));
    EXPECT_EQ(process->exitCode(), 0);
}

TEST(HelperTools, LoadNoQt) {
    for (const char* tool : {"open", "sw_vers", "xattr"}) {
        QProcess ldd;
        ldd.start(QStringLiteral("ldd"),
                  {QStringLiteral(TAVI_BUNDLE_DIR "/Contents/Helpers/") + QLatin1String(tool)});
        ASSERT_TRUE(ldd.waitForFinished(20000)) << tool;
        EXPECT_EQ(ldd.exitCode(), 0) << tool;
        const QByteArray needed = ldd.readAllStandardOutput();
        EXPECT_TRUE(needed.contains("libc.so")) << tool;
        EXPECT_FALSE(needed.contains("libQt")) << tool << ": " << needed.constData();
    }
}

// The libraries the executable names itself, which the loader maps before
// anything of it runs.
TEST(FrontDoor, NamesNoQtLibrary) {
    QProcess readelf;
    readelf.start(
        QStringLiteral("readelf"),
        {QStringLiteral("-d"), QStringLiteral(TAVI_BUNDLE_DIR "/Contents/MacOS/Tavi Ai")});
    ASSERT_TRUE(readelf.waitForFinished(20000));
    ASSERT_EQ(readelf.exitCode(), 0) << readelf.readAllStandardError().constData();
    QStringList needed;
    for (const QByteArray& line : readelf.readAllStandardOutput().split('\n')) {
        if (line.contains("(NEEDED)"))
            needed.append(QString::fromUtf8(line.mid(line.indexOf('[') + 1).chopped(1)));
    }
    EXPECT_TRUE(needed.contains(QStringLiteral("libc.so.6"))) << needed.join(' ').toStdString();
    for (const QString& library : std::as_const(needed))
        EXPECT_FALSE(library.startsWith(QStringLiteral("libQt"))) << library.toStdString();
    // A sanitizer build adds its own run-time libraries.
    const qsizetype sanitizers = std::count_if(needed.cbegin(), needed.cend(), [](const QString& l) {
        return l.startsWith(QStringLiteral("libasan")) || l.startsWith(QStringLiteral("libubsan"));
    });
    EXPECT_LE(needed.size() - sanitizers, 4) << "the standard library and POSIX only: "
                                             << needed.join(' ').toStdString();
}

} // namespace
