// The real program, offscreen, against a temporary applications folder of
// test bundles whose executables record how they were started.
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>

#include "e2e/shell/EndToEndFixture.h"

namespace {

// Two documents of version 24 and one of 25, whose names have a space and a quote, are passed out
// of order.
TEST_F(ShellEndToEnd, MatchingDocumentsLaunchOncePerVersionInAscendingOrder) {
    const QString a = illustratorDocument(QStringLiteral("a 24.ai"), QStringLiteral("24.0.0"));
    const QString b = illustratorDocument(QStringLiteral("b25.ai"), QStringLiteral("25.0.0"));
    const QString c = illustratorDocument(QStringLiteral("c'24.ai"), QStringLiteral("24.0.0"));
    EXPECT_EQ(run({b, a, c}), 0);
    ASSERT_TRUE(waitForLaunches(2));
    // Each fake application writes its record once it is up, which need not
    // be the order in which the program started them; process ids follow
    // that order.
    QList<Launch> started = launches();
    std::sort(started.begin(), started.end(),
              [](const Launch& x, const Launch& y) { return x.pid < y.pid; });
    // One launch per version: the version-24 bundle, started first, gets a and c in the order
    // given, the version-25 bundle gets b, and no document brings up the chooser.
    ASSERT_EQ(started.size(), 2);
    EXPECT_EQ(started[0].exe, exeOf(il24));
    EXPECT_EQ(started[0].args, (QStringList{a, c}));
    EXPECT_EQ(started[1].exe, exeOf(il25));
    EXPECT_EQ(started[1].args, QStringList{b});
    for (const QString& line : log())
        EXPECT_FALSE(line.startsWith(QLatin1String("chooser:"))) << line.toStdString();

    // Quitting saved the settings: the eleven values, with this build's number.
    QFile settings(settingsFile());
    ASSERT_TRUE(settings.open(QIODevice::ReadOnly));
    // A missing or unparsable file gives an empty object, which fails the size check.
    const QJsonObject saved = QJsonDocument::fromJson(settings.readAll()).object();
    EXPECT_EQ(saved.size(), 11);
    EXPECT_EQ(saved.value(QStringLiteral("NonReleaseVersion")).toInteger(), 190);
    // These ten keys and NonReleaseVersion make up the eleven counted above.
    for (const char* key :
         {"AppIconVersion", "InfoWindowWidth", "MoreInfoSheetWidth", "ConditionsForOpeningAiFile",
          "AllowOpeningInHigherVersion", "AllowedToOpenInLowerVersion", "ActivateTheQuitButton",
          "UseTimeLimit", "TimeLimit", "IsNotDetectEPSCompatibleVer"})
        EXPECT_TRUE(saved.contains(QLatin1String(key))) << key;
}

TEST_F(ShellEndToEnd, DocumentsThatDoNotMatchBringUpTheChooser) {
    // A version-17 document and a file that is not an Illustrator document each bring up the
    // chooser with the mode the log records, and nothing is launched.
    const QString old = illustratorDocument(QStringLiteral("old.ai"), QStringLiteral("17.0.0"));
    const QString text = plainDocument(QStringLiteral("notes.pdf"));
    EXPECT_EQ(run({old, text}), 0);
    EXPECT_TRUE(waitForLog(QStringLiteral("chooser: old.ai mode=3")));
    EXPECT_TRUE(waitForLog(QStringLiteral("chooser: notes.pdf mode=10")));
    EXPECT_TRUE(settledLaunches().isEmpty());
}

TEST_F(ShellEndToEnd, UnreadableDocumentIsReportedAndTheBatchGoesOn) {
    // Reading a process's memory file from its start fails with an I/O error.
    const QString a = illustratorDocument(QStringLiteral("a.ai"), QStringLiteral("24.0.0"));
    // /proc/self/mem comes first, so a's launch shows the batch went on past the failed read; the
    // alert names the file by its last path element in curly quotes.
    EXPECT_EQ(run({QStringLiteral("/proc/self/mem"), a}), 0);
    EXPECT_TRUE(
        waitForLog(QStringLiteral("alert: The document \u201Cmem\u201D could not be read.")));
    ASSERT_TRUE(waitForLaunches(1));
    EXPECT_EQ(launches().first().args, QStringList{a});
}

TEST_F(ShellEndToEnd, SecondStartAddsItsDocumentsToTheRunningBatch) {
    const QString old = illustratorDocument(QStringLiteral("old.ai"), QStringLiteral("17.0.0"));
    const QString a = illustratorDocument(QStringLiteral("a.ai"), QStringLiteral("24.0.0"));
    // The first start waits at its chooser until this file is created below.
    const QString release = path("release");
    auto first = start({old}, release);
    ASSERT_TRUE(waitForLog(QStringLiteral("chooser: old.ai")));

    // The second start ends with exit 0 after handing its one document to the first, which
    // launches only a once the chooser is released; old.ai is not launched.
    auto second = start({a});
    ASSERT_TRUE(second->waitForFinished(120000));
    EXPECT_EQ(second->exitCode(), 0);
    EXPECT_TRUE(waitForLog(QStringLiteral("handed over: 1")));

    QFile(release).open(QIODevice::WriteOnly);
    ASSERT_TRUE(first->waitForFinished(120000));
    EXPECT_EQ(first->exitCode(), 0);
    ASSERT_TRUE(waitForLaunches(1));
    EXPECT_EQ(launches().first().exe, exeOf(il24));
    EXPECT_EQ(launches().first().args, QStringList{a});
}

TEST_F(ShellEndToEnd, SystemBelowCatalinaShowsTheRequirementAndQuits) {
    const QString a = illustratorDocument(QStringLiteral("a.ai"), QStringLiteral("24.0.0"));
    // The version string given to start is taken as the system's: 10.14.6 is below the required
    // 10.15, so the run only shows the alert, exits 0 and launches nothing.
    auto process = start({a}, {}, QStringLiteral("10.14.6"));
    ASSERT_TRUE(process->waitForFinished(120000));
    EXPECT_EQ(process->exitCode(), 0);
    EXPECT_TRUE(waitForLog(QStringLiteral("alert: The system requirement for Tavi Id is macOS "
                                          "Catalina 10.15 or later.")));
    EXPECT_TRUE(settledLaunches().isEmpty());
}

TEST_F(ShellEndToEnd, StartedWithoutDocumentsWaitsUntilDocumentsArrive) {
    // With no documents the program stays up waiting for events; a later run with a hands it over,
    // and the waiting run then ends with a launched once.
    auto waiting = start({});
    ASSERT_TRUE(waitUntilWaitingForEvents(*waiting)) << "it waits instead of ending";
    const QString a = illustratorDocument(QStringLiteral("a.ai"), QStringLiteral("24.0.0"));
    EXPECT_EQ(run({a}), 0);
    ASSERT_TRUE(waiting->waitForFinished(120000));
    ASSERT_TRUE(waitForLaunches(1));
    EXPECT_EQ(launches().first().args, QStringList{a});
}

} // namespace
