/*
 * Checks how the drop application turns open-document events into its list of dropped items.
 * RecordingDrop overrides OpenDocument so that the Apple Event tests can see which lists the
 * handlers pass on, in order. The IntakeTest fixture makes real files, links and folders in a
 * temporary folder and feeds them to Event_OpenDocument. It then checks countDrop, DropItems, the
 * quit codes the host records, the chooser window and the shell commands.
 */
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>

#include "gui/shell/ShellFixture.h"
#include "shell/DropApplication.h"
#include "windows/chooser/InfoWindow.h"

namespace {

// Records the OpenDocument events that the handlers raise.
class RecordingDrop : public DropApplication {
public:
    // One entry per OpenDocument call, holding the list that call received, so its size counts the
    // events and its order is the order they were raised.
    QList<QList<QFileInfo>> events;

protected:
    // Only records the list; nothing is opened, so the handlers can be tested without a run.
    void OpenDocument(const QList<QFileInfo>& items) override { events.append(items); }
};

// Builds the list in the order given from UTF-8 paths; none of them has to exist.
QList<QFileInfo> files(std::initializer_list<const char*> names) {
    QList<QFileInfo> result;
    for (const char* name : names)
        result.append(QFileInfo(QString::fromUtf8(name)));
    return result;
}

TEST(DropApplication, OpenDocumentsEventRaisesOneEventInOrder) {
    RecordingDrop drop;
    const QList<QFileInfo> three = files({"/a.ai", "/b.eps", "/c.pdf"});
    // All three documents of one open-documents event arrive in a single OpenDocument call, in the
    // order they were given.
    EXPECT_TRUE(drop.deliver(AppleEvent::openDocuments(three)));
    ASSERT_EQ(drop.events.size(), 1);
    EXPECT_EQ(drop.events[0], three);

    // An upper-case class and id pair is still taken as an open-documents event.
    AppleEvent upper = AppleEvent::openDocuments(files({"/d.ai"}));
    EXPECT_TRUE(
        drop.Event_AppleEventReceived(upper, QStringLiteral("AEVT"), QStringLiteral("ODOC")));
    // A single opened document raises its own event holding just that file, which makes the third
    // entry.
    drop.Event_DocumentOpened(QFileInfo(QStringLiteral("/e.ai")));
    ASSERT_EQ(drop.events.size(), 3);
    EXPECT_EQ(drop.events[2], files({"/e.ai"}));
}

// Any other class or id pair, and an open-documents event without descriptor lists, returns false
// and raises no event.
TEST(DropApplication, OtherEventsAreLeftToTheFramework) {
    RecordingDrop drop;
    AppleEvent event = AppleEvent::openDocuments(files({"/a.ai"}));
    EXPECT_FALSE(
        drop.Event_AppleEventReceived(event, QStringLiteral("aevt"), QStringLiteral("pdoc")));
    EXPECT_FALSE(
        drop.Event_AppleEventReceived(event, QStringLiteral("core"), QStringLiteral("odoc")));
    event.descriptorLists.clear();
    EXPECT_FALSE(drop.deliver(event));
    EXPECT_TRUE(drop.events.isEmpty());
}

class IntakeTest : public ShellTest {
protected:
    // Writes a one-line PostScript header into a new file in docs and returns its path; QFile
    // closes the file when it goes out of scope.
    QString make(const QString& name) {
        const QString path = docs.path() + QLatin1Char('/') + name;
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("%!PS-Adobe-3.0\n");
        return path;
    }
    // Created and removed with the fixture, so each test starts with an empty folder.
    QTemporaryDir docs;
};

TEST_F(IntakeTest, KeepsFilesResolvesLinksAndDropsTheRest) {
    app->countDrop = 1; // a run is under way: the event only adds
    const QString doc = make(QStringLiteral("a.ai"));
    const QString target = make(QStringLiteral("b.eps"));
    // A link to a real file, which should be kept as its target.
    QFile::link(target, docs.path() + QStringLiteral("/link.eps"));
    // A link whose target was never created.
    QFile::link(docs.path() + QStringLiteral("/gone.ai"),
                docs.path() + QStringLiteral("/dangling.ai"));
    // A folder whose name ends in a document extension, and a bundle-shaped folder; both should be
    // dropped.
    QDir(docs.path()).mkpath(QStringLiteral("folder.ai"));
    QDir(docs.path()).mkpath(QStringLiteral("Some.app/Contents"));

    // Seven items go in; only the plain file and the resolved link come out, so countDrop rises
    // from 1 to 2.
    app->Event_OpenDocument({QFileInfo(doc), QFileInfo(docs.path() + QStringLiteral("/link.eps")),
                             QFileInfo(docs.path() + QStringLiteral("/dangling.ai")),
                             QFileInfo(docs.path() + QStringLiteral("/folder.ai")),
                             QFileInfo(docs.path() + QStringLiteral("/Some.app")),
                             QFileInfo(docs.path() + QStringLiteral("/missing.ai")), QFileInfo()});
    EXPECT_EQ(app->countDrop, 2);
    ASSERT_EQ(app->DropItems.size(), 2);
    EXPECT_EQ(app->DropItems[0].absoluteFilePath(), doc);
    // Canonical paths are compared, so links in the temporary folder's own path cannot spoil the
    // match.
    EXPECT_EQ(app->DropItems[1].canonicalFilePath(), QFileInfo(target).canonicalFilePath());
    EXPECT_FALSE(app->DropItems[1].isSymLink());
    // While a run is under way, intake never quits.
    EXPECT_TRUE(host.quitCodes.isEmpty());

    // A later event with nothing acceptable only counts itself.
    app->Event_OpenDocument({QFileInfo(docs.path() + QStringLiteral("/missing.ai"))});
    EXPECT_EQ(app->countDrop, 3);
    EXPECT_EQ(app->DropItems.size(), 2);
    EXPECT_TRUE(host.quitCodes.isEmpty());
}

TEST_F(IntakeTest, FirstEventWithNothingAcceptableQuits) {
    // A first event holding only a folder: countDrop starts its count, but DropItems stays empty.
    app->Event_OpenDocument({QFileInfo(docs.path())});
    EXPECT_EQ(app->countDrop, 1);
    EXPECT_TRUE(app->DropItems.isEmpty());
    // Once at intake, once more when the (empty) run ends.
    EXPECT_EQ(host.quitCodes, (QList<int>{0, 0}));
    // No shell command ran, so nothing was launched.
    EXPECT_TRUE(shell.commands.isEmpty());
}

TEST_F(IntakeTest, RunWithoutIllustratorLaunchesNothingAndQuits) {
    // Not an Illustrator document: goes to the chooser, which the test
    // cancels as soon as it is shown.
    const QString doc = make(QStringLiteral("notes.txt"));
    // The timer fires every 10 ms while the chooser waits and rejects it once it is visible,
    // standing in for the user's cancel.
    QTimer closer;
    QObject::connect(&closer, &QTimer::timeout, [this] {
        // iw is checked because the chooser does not exist until Event_OpenDocument makes it.
        if (app->iw && app->iw->isVisible())
            app->iw->reject();
    });
    closer.start(10);
    app->Event_OpenDocument({QFileInfo(doc)});
    ASSERT_FALSE(app->iw.isNull());
    EXPECT_EQ(app->iw->theFileClass->InfoWindowMode, kModeNotIllustratorFile);
    EXPECT_TRUE(app->iw->showAlertIcon);
    // One quit only, for the end of the run.
    EXPECT_EQ(host.quitCodes, QList<int>{0});
    for (const QString& command : std::as_const(shell.commands))
        EXPECT_FALSE(command.startsWith(QLatin1String("open"))) << command.toStdString();
}

} // namespace
