// The real program, offscreen, against a temporary applications folder of
// test bundles whose executables record how they were started.
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <sys/stat.h>

#include "mock/QtPrinters.h"
#include "mock/TestBundles.h"

namespace {

struct Launch {
    QString exe;
    QStringList args;
};

class ShellEndToEnd : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(work.isValid());
        for (const char* sub : {"data", "runtime", "docs"})
            QDir(work.path()).mkpath(QLatin1String(sub));
        ::chmod(QFile::encodeName(path("runtime")).constData(), 0700);
        il24 = bundles.addIllustrator(QStringLiteral("Adobe Illustrator 2020"),
                                      QStringLiteral("24.0.0"));
        il25 = bundles.addIllustrator(QStringLiteral("Adobe Illustrator 2021"),
                                      QStringLiteral("25.0.0"), TestBundles::PlistFormat::Binary);
        bundles.addIllustrator(QStringLiteral("Adobe Illustrator 2022 (Beta)"),
                               QStringLiteral("26.0.0"));
        bundles.addIllustrator(QStringLiteral("Adobe Illustrator (Prerelease)"),
                               QStringLiteral("27.0.0"));
    }

    QString path(const char* name) const {
        return work.path() + QLatin1Char('/') + QLatin1String(name);
    }

    // An Illustrator document with the creator comments of version.
    QString illustratorDocument(const QString& name, const QString& version) {
        const QString file = path("docs") + QLatin1Char('/') + name;
        QFile out(file);
        EXPECT_TRUE(out.open(QIODevice::WriteOnly));
        const QString major = version.section(QLatin1Char('.'), 0, 1);
        out.write("%!PS-Adobe-3.0\n%%Creator: Adobe Illustrator(R) " + major.toUtf8() +
                  "\n%%AI8_CreatorVersion: " + version.toUtf8() + "\n%%For: test\n%%EOF\n");
        return file;
    }

    QString plainDocument(const QString& name) {
        const QString file = path("docs") + QLatin1Char('/') + name;
        QFile out(file);
        EXPECT_TRUE(out.open(QIODevice::WriteOnly));
        out.write("just some text\n");
        return file;
    }

    std::unique_ptr<QProcess> start(const QStringList& documents, const QString& release = {},
                                    const QString& systemVersion = {}) {
        auto process = std::make_unique<QProcess>();
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("TAVI_AI_APPLICATIONS_DIR"), bundles.path());
        env.insert(QStringLiteral("XDG_DATA_HOME"), path("data"));
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), path("runtime"));
        env.insert(QStringLiteral("TAVI_AI_TEST_AUTOCLOSE"), QStringLiteral("0"));
        env.insert(QStringLiteral("TAVI_AI_TEST_LOG"), path("test.log"));
        env.insert(QStringLiteral("FAKE_APP_LOG"), path("launches.log"));
        if (!release.isEmpty())
            env.insert(QStringLiteral("TAVI_AI_TEST_RELEASE"), release);
        if (!systemVersion.isEmpty())
            env.insert(QStringLiteral("TAVI_AI_SW_VERS"), systemVersion);
        process->setProcessEnvironment(env);
        process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process->start(QStringLiteral(TAVI_BUNDLE_DIR "/Contents/MacOS/Tavi Ai"), documents);
        EXPECT_TRUE(process->waitForStarted());
        return process;
    }

    int run(const QStringList& documents) {
        auto process = start(documents);
        EXPECT_TRUE(process->waitForFinished(60000));
        return process->exitCode();
    }

    QStringList log() const {
        QFile file(path("test.log"));
        if (!file.open(QIODevice::ReadOnly))
            return {};
        return QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }

    bool waitForLog(const QString& start, int ms = 20000) const {
        for (int waited = 0; waited < ms; waited += 50) {
            for (const QString& line : log()) {
                if (line.startsWith(start))
                    return true;
            }
            QThread::msleep(50);
        }
        return false;
    }

    // The starts of the fake applications, in the order they happened.
    QList<Launch> launches() const {
        QList<Launch> result;
        QFile file(path("launches.log"));
        if (!file.open(QIODevice::ReadOnly))
            return result;
        for (const QByteArray& line : file.readAll().split('\n')) {
            if (line.isEmpty())
                continue;
            const QJsonObject record = QJsonDocument::fromJson(line).object();
            Launch launch;
            launch.exe = record.value(QStringLiteral("exe")).toString();
            for (const QJsonValue& arg : record.value(QStringLiteral("args")).toArray())
                launch.args.append(arg.toString());
            result.append(launch);
        }
        return result;
    }

    bool waitForLaunches(qsizetype count) const {
        for (int waited = 0; waited < 10000 && launches().size() < count; waited += 50)
            QThread::msleep(50);
        return launches().size() >= count;
    }

    static QString exeOf(const QFileInfo& bundle) {
        return QFileInfo(TestBundles::executableOf(bundle)).canonicalFilePath();
    }

    QTemporaryDir work;
    TestBundles bundles;
    QFileInfo il24;
    QFileInfo il25;
};

TEST_F(ShellEndToEnd, MatchingDocumentsLaunchOncePerVersionInAscendingOrder) {
    const QString a = illustratorDocument(QStringLiteral("a 24.ai"), QStringLiteral("24.0.0"));
    const QString b = illustratorDocument(QStringLiteral("b25.ai"), QStringLiteral("25.0.0"));
    const QString c = illustratorDocument(QStringLiteral("c'24.ai"), QStringLiteral("24.0.0"));
    EXPECT_EQ(run({b, a, c}), 0);
    ASSERT_TRUE(waitForLaunches(2));
    const QList<Launch> started = launches();
    ASSERT_EQ(started.size(), 2);
    EXPECT_EQ(started[0].exe, exeOf(il24));
    EXPECT_EQ(started[0].args, (QStringList{a, c}));
    EXPECT_EQ(started[1].exe, exeOf(il25));
    EXPECT_EQ(started[1].args, QStringList{b});
    for (const QString& line : log())
        EXPECT_FALSE(line.startsWith(QLatin1String("chooser:"))) << line.toStdString();

    // Quitting saved the settings: the eleven values, with this build's number.
    QFile settings(path("data") + QStringLiteral("/Tavi Ai/Tavi Ai.pref"));
    ASSERT_TRUE(settings.open(QIODevice::ReadOnly));
    const QJsonObject saved = QJsonDocument::fromJson(settings.readAll()).object();
    EXPECT_EQ(saved.size(), 11);
    EXPECT_EQ(saved.value(QStringLiteral("NonReleaseVersion")).toInteger(), 190);
    for (const char* key :
         {"AppIconVersion", "InfoWindowWidth", "MoreInfoSheetWidth", "ConditionsForOpeningAiFile",
          "AllowOpeningInHigherVersion", "AllowedToOpenInLowerVersion", "ActivateTheQuitButton",
          "UseTimeLimit", "TimeLimit", "IsNotDetectEPSCompatibleVer"})
        EXPECT_TRUE(saved.contains(QLatin1String(key))) << key;
}

TEST_F(ShellEndToEnd, DocumentsThatDoNotMatchBringUpTheChooser) {
    const QString old = illustratorDocument(QStringLiteral("old.ai"), QStringLiteral("17.0.0"));
    const QString text = plainDocument(QStringLiteral("notes.pdf"));
    EXPECT_EQ(run({old, text}), 0);
    EXPECT_TRUE(waitForLog(QStringLiteral("chooser: old.ai mode=3")));
    EXPECT_TRUE(waitForLog(QStringLiteral("chooser: notes.pdf mode=10")));
    EXPECT_TRUE(launches().isEmpty());
}

TEST_F(ShellEndToEnd, UnreadableDocumentIsReportedAndTheBatchGoesOn) {
    // Reading a process's memory file from its start fails with an I/O error.
    const QString a = illustratorDocument(QStringLiteral("a.ai"), QStringLiteral("24.0.0"));
    EXPECT_EQ(run({QStringLiteral("/proc/self/mem"), a}), 0);
    EXPECT_TRUE(
        waitForLog(QStringLiteral("alert: The document \u201Cmem\u201D could not be read.")));
    ASSERT_TRUE(waitForLaunches(1));
    EXPECT_EQ(launches().first().args, QStringList{a});
}

TEST_F(ShellEndToEnd, SecondStartAddsItsDocumentsToTheRunningBatch) {
    const QString old = illustratorDocument(QStringLiteral("old.ai"), QStringLiteral("17.0.0"));
    const QString a = illustratorDocument(QStringLiteral("a.ai"), QStringLiteral("24.0.0"));
    const QString release = path("release");
    auto first = start({old}, release);
    ASSERT_TRUE(waitForLog(QStringLiteral("chooser: old.ai")));

    auto second = start({a});
    ASSERT_TRUE(second->waitForFinished(20000));
    EXPECT_EQ(second->exitCode(), 0);
    EXPECT_TRUE(waitForLog(QStringLiteral("handed over: 1")));

    QFile(release).open(QIODevice::WriteOnly);
    ASSERT_TRUE(first->waitForFinished(20000));
    EXPECT_EQ(first->exitCode(), 0);
    ASSERT_TRUE(waitForLaunches(1));
    EXPECT_EQ(launches().first().exe, exeOf(il24));
    EXPECT_EQ(launches().first().args, QStringList{a});
}

TEST_F(ShellEndToEnd, SystemBelowCatalinaShowsTheRequirementAndQuits) {
    const QString a = illustratorDocument(QStringLiteral("a.ai"), QStringLiteral("24.0.0"));
    auto process = start({a}, {}, QStringLiteral("10.14.6"));
    ASSERT_TRUE(process->waitForFinished(20000));
    EXPECT_EQ(process->exitCode(), 0);
    EXPECT_TRUE(waitForLog(QStringLiteral("alert: The system requirement for Tavi Id is macOS "
                                          "Catalina 10.15 or later.")));
    EXPECT_TRUE(launches().isEmpty());
}

TEST_F(ShellEndToEnd, StartedWithoutDocumentsWaitsUntilDocumentsArrive) {
    auto waiting = start({});
    ASSERT_TRUE(waitForLog(QStringLiteral("started")));
    QThread::msleep(300);
    EXPECT_EQ(waiting->state(), QProcess::Running);
    const QString a = illustratorDocument(QStringLiteral("a.ai"), QStringLiteral("24.0.0"));
    EXPECT_EQ(run({a}), 0);
    ASSERT_TRUE(waiting->waitForFinished(20000));
    ASSERT_TRUE(waitForLaunches(1));
    EXPECT_EQ(launches().first().args, QStringList{a});
}

} // namespace
