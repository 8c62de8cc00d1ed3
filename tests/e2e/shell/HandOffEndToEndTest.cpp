// Later starts hand their documents to the running program at any moment
// of its run; every document is launched exactly once, in one launch per
// version.
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>

#include <algorithm>

#include "door/InstanceServer.h"
#include "e2e/shell/EndToEndFixture.h"
#include "mock/HandOffFrames.h"

namespace {

class HandOffEndToEnd : public ShellEndToEnd {
protected:
    // count Illustrator 24 documents.
    QStringList documents(int count, const QString& prefix) {
        QStringList paths;
        for (int i = 0; i < count; ++i)
            paths.append(illustratorDocument(prefix + QString::number(i) + QStringLiteral(".ai"),
                                             QStringLiteral("24.0.0")));
        return paths;
    }

    QString instanceFolder() const { return path("runtime") + QStringLiteral("/tavi-ai"); }
};

TEST_F(HandOffEndToEnd, ABusyRunTakesAHandOffAndLaunchesItWithItsOwnDocuments) {
    const QString extra = illustratorDocument(QStringLiteral("extra.ai"), QStringLiteral("24.0.0"));
    // The first is held in the middle of its documents, outside its event
    // loop, running as on a slow disk, until the second has handed over;
    // however long that takes, the held document is read to its end.
    writeSettings({{QStringLiteral("UseTimeLimit"), false}});
    QStringList many;
    auto first = startBusyRun(&many, {}, holdingAt(QStringLiteral("/15000.ai")));
    ASSERT_TRUE(waitUntil([&] { return QFile::exists(path("held")); }));

    auto second = start({extra});
    ASSERT_TRUE(second->waitForFinished(120000));
    EXPECT_EQ(second->exitCode(), 0);
    EXPECT_TRUE(stillRunning(*first)) << "taken while the first was busy";
    QFile(path("go on")).open(QIODevice::WriteOnly);
    EXPECT_TRUE(waitForLog(QStringLiteral("handed over: 1")));

    ASSERT_TRUE(first->waitForFinished(240000));
    EXPECT_EQ(first->exitCode(), 0);
    const QList<Launch> started = settledLaunches();
    ASSERT_EQ(started.size(), 1);
    EXPECT_EQ(started[0].exe, exeOf(il24));
    EXPECT_EQ(started[0].args, many + QStringList{extra});
}

TEST_F(HandOffEndToEnd, ABurstOfStartsEndsInOneLaunch) {
    const QStringList docs = documents(5, QStringLiteral("burst "));
    std::vector<std::unique_ptr<QProcess>> starts;
    for (const QString& doc : docs)
        starts.push_back(start({doc}));
    for (const auto& process : starts) {
        ASSERT_TRUE(process->waitForFinished(120000));
        EXPECT_EQ(process->exitCode(), 0);
    }
    const QList<Launch> started = settledLaunches();
    ASSERT_EQ(started.size(), 1);
    QStringList args = started[0].args;
    std::sort(args.begin(), args.end());
    EXPECT_EQ(args, docs);
}

// A file manager opening forty documents starts the program forty times at
// once; on a machine so loaded that each start takes seconds to come up (two
// processors, sixteen busy loops beside them), they still end in one launch
// per version and no window.
TEST_F(HandOffEndToEnd, FortyStartsOnABusyMachineEndInOneLaunchPerVersion) {
    const QFileInfo il23 =
        bundles.addIllustrator(QStringLiteral("Adobe Illustrator 2019"), QStringLiteral("23.0.0"));
    const QStringList versions{QStringLiteral("23.0.0"), QStringLiteral("24.0.0"),
                               QStringLiteral("25.0.0")};
    QHash<QString, QStringList> expected; // the documents of each version's executable
    QStringList docs;
    for (int i = 0; i < 40; ++i) {
        const QString version = versions.at(i % versions.size());
        docs.append(illustratorDocument(QStringLiteral("doc %1.ai").arg(i), version));
        expected[exeOf(i % 3 == 0 ? il23 : i % 3 == 1 ? il24 : il25)].append(docs.last());
    }
    const QStringList pinned{QStringLiteral("-c"), QStringLiteral("0,1")};
    std::vector<std::unique_ptr<QProcess>> busy;
    for (int i = 0; i < 16; ++i)
        busy.push_back(startProcess(QStringLiteral("taskset"),
                                    pinned + QStringList{QStringLiteral("sh"), QStringLiteral("-c"),
                                                         QStringLiteral("while :; do :; done")},
                                    QProcessEnvironment::systemEnvironment()));
    std::vector<std::unique_ptr<QProcess>> starts;
    for (const QString& doc : docs)
        starts.push_back(startProcess(QStringLiteral("taskset"),
                                      pinned + QStringList{program(), doc}, environment()));
    for (const auto& process : starts) {
        EXPECT_TRUE(process->waitForFinished(600000));
        EXPECT_EQ(process->exitCode(), 0);
    }
    for (const auto& loop : busy) {
        loop->kill();
        loop->waitForFinished();
    }

    QHash<QString, QStringList> launched;
    for (const Launch& launch : settledLaunches()) {
        EXPECT_FALSE(launched.contains(launch.exe))
            << "launched twice: " << launch.exe.toStdString();
        launched[launch.exe] += launch.args;
    }
    for (QStringList& args : launched)
        args.sort();
    for (QStringList& args : expected)
        args.sort();
    EXPECT_EQ(launched, expected);
    for (const QString& line : log())
        EXPECT_FALSE(line.startsWith(QStringLiteral("chooser:")) ||
                     line.startsWith(QStringLiteral("alert:")))
            << line.toStdString();
}

TEST_F(HandOffEndToEnd, IdleConnectionsDoNotKeepASecondStartOut) {
    auto first = start({});
    ASSERT_TRUE(waitForLog(QStringLiteral("started")));
    // More silent clients than the instance serves at once (eight were
    // enough to refuse every start before).
    std::vector<std::unique_ptr<QLocalSocket>> idle;
    for (int i = 0; i < 2 * int(InstanceServer::kMaxClients); ++i) {
        auto socket = std::make_unique<QLocalSocket>();
        socket->connectToServer(instanceFolder() + QStringLiteral("/instance"));
        ASSERT_TRUE(socket->waitForConnected(60000));
        idle.push_back(std::move(socket));
    }
    const QString doc = illustratorDocument(QStringLiteral("a.ai"), QStringLiteral("24.0.0"));
    auto second = start({doc});
    ASSERT_TRUE(second->waitForFinished(120000));
    EXPECT_EQ(second->exitCode(), 0);
    ASSERT_TRUE(first->waitForFinished(120000));
    const QList<Launch> started = settledLaunches();
    ASSERT_EQ(started.size(), 1);
    EXPECT_EQ(started.first().args, QStringList{doc});
}

// The test plays a running instance that has begun its final launches and
// then ends.
TEST_F(HandOffEndToEnd, AStartToldItIsTooLateRunsItsOwnBatch) {
    const QString folder = HandOffFrames::privateFolder(path("runtime"));
    ASSERT_FALSE(folder.isEmpty());
    QLockFile lock(folder + QStringLiteral("/instance.lock"));
    ASSERT_TRUE(lock.tryLock(0));
    QLocalServer server;
    ASSERT_TRUE(server.listen(folder + QStringLiteral("/instance")));

    const QString doc = illustratorDocument(QStringLiteral("late.ai"), QStringLiteral("24.0.0"));
    auto later = start({doc});
    ASSERT_TRUE(server.waitForNewConnection(20000));
    QLocalSocket* client = server.nextPendingConnection();
    QByteArray message;
    while (HandOffFrames::frameLength(message) == 0 && client->waitForReadyRead(5000))
        message += client->readAll();
    EXPECT_EQ(HandOffFrames::decode(message), QList<QByteArray>{QFile::encodeName(doc)});
    client->write("LATE");
    client->flush();
    client->disconnectFromServer();
    // The start waits for the ending instance to let the lock go, and is
    // the next instance.
    server.close();
    lock.unlock();

    ASSERT_TRUE(later->waitForFinished(120000));
    EXPECT_EQ(later->exitCode(), 0);
    ASSERT_TRUE(waitForLaunches(1));
    EXPECT_EQ(launches().first().exe, exeOf(il24));
    EXPECT_EQ(launches().first().args, QStringList{doc});
}

} // namespace
