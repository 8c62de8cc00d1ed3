// What the real program loads: a run that never opens the change-log window
// never maps the web engine (the window's own tests see it loaded there),
// and the helper tools that every launch runs load no Qt.
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <sys/stat.h>

#include "mock/QtPrinters.h"
#include "mock/TestBundles.h"

namespace {

class StartupLoads : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(work.isValid());
        for (const char* sub : {"data", "runtime", "docs"})
            QDir(work.path()).mkpath(QLatin1String(sub));
        ::chmod(QFile::encodeName(path("runtime")).constData(), 0700);
        bundles.addIllustrator(QStringLiteral("Adobe Illustrator 2020"), QStringLiteral("24.0.0"));
    }

    QString path(const char* name) const {
        return work.path() + QLatin1Char('/') + QLatin1String(name);
    }

    // A document that no installed version opens directly: the chooser shows
    // and waits for the release file.
    QString oldDocument() {
        const QString file = path("docs") + QStringLiteral("/old.ai");
        QFile out(file);
        EXPECT_TRUE(out.open(QIODevice::WriteOnly));
        out.write("%!PS-Adobe-3.0\n%%Creator: Adobe Illustrator(R) 17.0\n"
                  "%%AI8_CreatorVersion: 17.0.0\n%%EOF\n");
        return file;
    }

    std::unique_ptr<QProcess> start(const QStringList& documents) {
        auto process = std::make_unique<QProcess>();
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("TAVI_AI_APPLICATIONS_DIR"), bundles.path());
        env.insert(QStringLiteral("XDG_DATA_HOME"), path("data"));
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), path("runtime"));
        env.insert(QStringLiteral("TAVI_AI_TEST_AUTOCLOSE"), QStringLiteral("0"));
        env.insert(QStringLiteral("TAVI_AI_TEST_LOG"), path("test.log"));
        env.insert(QStringLiteral("TAVI_AI_TEST_RELEASE"), path("release"));
        env.insert(QStringLiteral("FAKE_APP_LOG"), path("launches.log"));
        process->setProcessEnvironment(env);
        process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process->start(QStringLiteral(TAVI_BUNDLE_DIR "/Contents/MacOS/Tavi Ai"), documents);
        EXPECT_TRUE(process->waitForStarted());
        return process;
    }

    bool waitForLog(const QString& start) const {
        for (int waited = 0; waited < 20000; waited += 50) {
            QFile file(path("test.log"));
            if (file.open(QIODevice::ReadOnly) && file.readAll().contains(start.toUtf8()))
                return true;
            QThread::msleep(50);
        }
        return false;
    }

    static QByteArray mapsOf(const QProcess& process) {
        QFile maps(QStringLiteral("/proc/%1/maps").arg(process.processId()));
        EXPECT_TRUE(maps.open(QIODevice::ReadOnly));
        return maps.readAll();
    }

    QTemporaryDir work;
    TestBundles bundles;
};

TEST_F(StartupLoads, ARunWithoutTheChangeLogNeverMapsTheWebEngine) {
    auto process = start({oldDocument()});
    // Started, settings read, versions scanned, document read, a window shown.
    ASSERT_TRUE(waitForLog(QStringLiteral("chooser: old.ai")));
    const QByteArray maps = mapsOf(*process);
    EXPECT_TRUE(maps.contains("libQt6Widgets")) << "the maps of the running program";
    EXPECT_FALSE(maps.contains("libQt6WebEngine"));
    EXPECT_FALSE(maps.contains("libQt6Quick"));
    EXPECT_FALSE(maps.contains("tavi_changelog_viewer"));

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

} // namespace
