/*
 * Unit tests for the global helpers: showing an alert, quitting, bringing the program to the
 * front, looking up icons, and copying files and folders recursively. The host, alert and icon
 * services are replaced by fakes through ScopedOverride objects, so each test records requests
 * instead of touching the desktop. The copy tests build real trees inside a QTemporaryDir with
 * make and then run CopyFileOrFolder. They compare the destination with tree, a sorted depth-first
 * listing, so both the returned flag and what ended up on disk are checked.
 */
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "mock/Fakes.h"
#include "mock/QtPrinters.h"
#include "support/GetIconImage.h"
#include "support/Globals.h"

namespace {

TEST(ShowAlertModalOK, CautionAlertWithOnlyOKAfterComingToTheFront) {
    FakeAlerts alerts;
    FakeAppHost host;
    Alerts::ScopedOverride useAlerts(&alerts);
    AppHost::ScopedOverride useHost(&host);
    // Starts at -1 so that, if onDialog never runs, the comparison further down fails instead of
    // passing by chance.
    int frontmostBeforeDialog = -1;
    // Records the front-most count at the moment the dialog is shown. Comparing it with the count
    // after the call proves that the front-most request came before the dialog and that none came
    // after it.
    alerts.onDialog = [&](const MessageDialogSpec&) {
        frontmostBeforeDialog = host.frontmostRequests;
    };
    QObject window;
    // Runs once without a parent and once with a window as parent. The fake host's front-most
    // count is never reset, so it ends at 2, one request for each call.
    for (QObject* parent : {static_cast<QObject*>(nullptr), &window}) {
        // Only the dialog list is cleared, so each pass checks just its own dialog while the
        // front-most count keeps adding up.
        alerts.dialogs.clear();
        Globals::ShowAlertModalOK("Message", "Explanation", parent);
        ASSERT_EQ(alerts.dialogs.size(), 1);
        const MessageDialogSpec& spec = alerts.dialogs[0];
        EXPECT_EQ(spec.icon, MessageDialogSpec::Caution);
        EXPECT_EQ(spec.message, "Message");
        EXPECT_EQ(spec.explanation, "Explanation");
        EXPECT_EQ(spec.actionCaption, "OK");
        EXPECT_TRUE(spec.actionVisible);
        EXPECT_FALSE(spec.cancelVisible);
        EXPECT_FALSE(spec.alternateVisible);
        // The parent given to ShowAlertModalOK reaches the dialog unchanged, null included.
        EXPECT_EQ(spec.parent, parent);
        EXPECT_EQ(frontmostBeforeDialog, host.frontmostRequests)
            << "front-most before the dialog shows";
    }
    EXPECT_EQ(host.frontmostRequests, 2);
}

TEST(AppQuit, AsksOnceMoreWhenTheFirstRequestFails) {
    // throws is how many quit requests the fake host fails with a std::runtime_error, and requests
    // is how many it must see. With 1 throw the second request succeeds and the caller sees
    // nothing. With 2 throws the second failure escapes, so AppQuit asks at most twice.
    const struct {
        int throws;
        int requests;
        bool failureReachesCaller;
    } cases[] = {{0, 1, false}, {1, 2, false}, {2, 2, true}};
    for (const auto& c : cases) {
        // A fresh host for each case, so the quit codes and throw count of one case do not carry
        // into the next.
        FakeAppHost host;
        AppHost::ScopedOverride useHost(&host);
        host.throwsOnQuit = c.throws;
        bool failed = false;
        try {
            Globals::AppQuit();
        } catch (const std::runtime_error&) {
            failed = true;
        }
        EXPECT_EQ(failed, c.failureReachesCaller) << c.throws;
        // QList<int>(c.requests, 0) is that many zeros, e.g. {0, 0} for two, so every quit request
        // must ask for exit code 0.
        EXPECT_EQ(host.quitCodes, QList<int>(c.requests, 0)) << c.throws;
    }
}

TEST(SetFrontMyself, BringsTheProgramToTheFront) {
    FakeAppHost host;
    AppHost::ScopedOverride useHost(&host);
    Globals::SetFrontMyself();
    EXPECT_EQ(host.frontmostRequests, 1);
}

TEST(GetIconImage, AsksTheSystemOnlyForFilesThatExist) {
    FakeIconProvider icons;
    IconProvider::ScopedOverride useIcons(&icons);
    QTemporaryDir dir;
    const QString app = dir.filePath("Adobe Illustrator 2024.app");
    // mkpath makes the .app a real folder, so it exists and its icon must be requested.
    QDir().mkpath(app);

    // An empty QFileInfo and a missing file both give null before the provider is asked, as the
    // empty request list below shows.
    EXPECT_EQ(GetIconImage::GetIcon(QFileInfo(), 18), nullptr);
    EXPECT_EQ(GetIconImage::GetIcon(QFileInfo(dir.filePath("missing.ai")), 46), nullptr);
    EXPECT_TRUE(icons.requests.isEmpty());

    EXPECT_NE(GetIconImage::GetIcon(QFileInfo(app), 18), nullptr);
    EXPECT_NE(GetIconImage::GetAlertCautionIcon(32), nullptr);
    EXPECT_NE(GetIconImage::GetAlertStopIcon(32), nullptr);
    // The fake writes each request as kind and size: the file kind with its full path, then the
    // two alert kinds, in call order.
    EXPECT_EQ(icons.requests, (QStringList{"file:" + app + "@18", "caution@32", "stop@32"}));
}

// Folders and files made from a compact description: "a/b.txt" makes the
// folder a with the file b.txt (holding its own name); "c/" an empty folder.
void make(const QString& root, const QStringList& entries) {
    // A path ending in '/' only makes folders. Any other path first makes its parent folders and
    // then writes the entry text itself, so "src/f/a.txt" holds exactly those bytes. If a file
    // cannot be opened, ASSERT_TRUE leaves make, not the test, but still marks the test failed.
    for (const QString& entry : entries) {
        if (entry.endsWith('/')) {
            QDir().mkpath(root + '/' + entry);
            continue;
        }
        QDir().mkpath(QFileInfo(root + '/' + entry).path());
        QFile file(root + '/' + entry);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(entry.toUtf8());
    }
}

// Every file and folder below root, as relative paths ("a/", "a/b.txt").
QStringList tree(const QString& root) {
    // Each folder is listed by name, hidden entries included and . and .. left out. A real folder
    // is added with a trailing '/' and then followed by its own contents under its name,
    // depth-first. A symbolic link, even one to a folder, is added as a plain name and not
    // followed, so a link pointing back up cannot recurse forever. Example: f holding sub/b.txt
    // and .hidden gives "f/", "f/.hidden", "f/sub/", "f/sub/b.txt".
    QStringList result;
    const QDir dir(root);
    for (const QFileInfo& item :
         dir.entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name)) {
        if (item.isDir() && !item.isSymLink()) {
            result.append(item.fileName() + '/');
            for (const QString& below : tree(item.filePath()))
                result.append(item.fileName() + '/' + below);
        } else {
            result.append(item.fileName());
        }
    }
    return result;
}

// One table row: a source tree, a destination tree made beforehand, what to copy and where, the
// flag CopyFileOrFolder must return and the destination listing it must leave.
struct CopyCase {
    const char* name;
    QStringList source;      // below src/
    QStringList destination; // below dst/ beforehand
    QString from;            // relative to src/
    QString to;              // relative to dst/
    bool result;
    QStringList after; // the tree of dst/ afterwards
};

TEST(CopyFileOrFolder, CopiesFilesAndFoldersAndStopsAtTheFirstFailure) {
    // A file copied onto an existing file fails and leaves that file in place. A folder copied
    // where a same-named folder exists merges into it and keeps old.txt. In the third-item row,
    // 1.txt and 2.txt are copied before the clash at 3.txt stops the copy, and 4.txt is not
    // copied. For a file, a destination path that does not exist yet becomes the copy's name, but
    // for a folder it fails.
    const QList<CopyCase> cases = {
        {"a file to a new file", {"a.txt"}, {}, "a.txt", "b.txt", true, {"b.txt"}},
        {"a file into a folder", {"a.txt"}, {"in/"}, "a.txt", "in", true, {"in/", "in/a.txt"}},
        {"a file onto an existing file", {"a.txt"}, {"b.txt"}, "a.txt", "b.txt", false, {"b.txt"}},
        {"a file into a folder that does not exist",
         {"a.txt"},
         {},
         "a.txt",
         "none/b.txt",
         false,
         {}},
        {"a file that does not exist", {}, {}, "missing", "b.txt", false, {}},
        {"an empty folder", {"f/"}, {}, "f", "", true, {"f/"}},
        {"a folder with sub-folders and hidden files",
         {"f/a.txt", "f/.hidden", "f/sub/b.txt", "f/sub/empty/"},
         {},
         "f",
         "",
         true,
         {"f/", "f/.hidden", "f/a.txt", "f/sub/", "f/sub/b.txt", "f/sub/empty/"}},
        {"a folder into a folder of the same name",
         {"f/a.txt"},
         {"f/old.txt"},
         "f",
         "",
         true,
         {"f/", "f/a.txt", "f/old.txt"}},
        {"a folder where a file of its name is", {"f/a.txt"}, {"f"}, "f", "", false, {"f"}},
        {"the third item fails, the first two stay",
         {"f/1.txt", "f/2.txt", "f/3.txt", "f/4.txt"},
         {"f/3.txt"},
         "f",
         "",
         false,
         {"f/", "f/1.txt", "f/2.txt", "f/3.txt"}},
        {"a folder into a destination that does not exist",
         {"f/a.txt"},
         {},
         "f",
         "none",
         false,
         {}},
    };
    for (const CopyCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets its own temporary folder, removed when dir goes out of scope, and
        // SCOPED_TRACE adds the case name to any failure.
        QTemporaryDir dir;
        const QString src = dir.filePath("src");
        const QString dst = dir.filePath("dst");
        QDir().mkpath(src);
        QDir().mkpath(dst);
        make(src, c.source);
        make(dst, c.destination);
        // An empty to stands for dst itself, so a copied folder f lands as dst/f, and an existing
        // folder named in to receives the item inside it.
        const QString to = c.to.isEmpty() ? dst : dst + '/' + c.to;
        EXPECT_EQ(Globals::CopyFileOrFolder(QFileInfo(src + '/' + c.from), QFileInfo(to)),
                  c.result);
        EXPECT_EQ(tree(dst), c.after);
    }
}

TEST(CopyFileOrFolder, CopiesTheContents) {
    QTemporaryDir dir;
    make(dir.path(), {"src/f/a.txt"});
    // The destination is the temporary folder itself, so the copy of src/f lands at f, beside src.
    ASSERT_TRUE(Globals::CopyFileOrFolder(QFileInfo(dir.filePath("src/f")), QFileInfo(dir.path())));
    QFile copied(dir.filePath("f/a.txt"));
    ASSERT_TRUE(copied.open(QIODevice::ReadOnly));
    // make wrote the entry text into the file, so the copy must hold "src/f/a.txt" byte for byte.
    EXPECT_EQ(copied.readAll(), "src/f/a.txt");
}

TEST(CopyFileOrFolder, CopiesLinksAsLinks) {
    QTemporaryDir dir;
    make(dir.path(), {"src/f/a.txt"});
    // The link loop inside f points at f itself. Following it while copying would recurse without
    // end, so the copy must reproduce it as a link.
    ASSERT_TRUE(QFile::link(dir.filePath("src/f"), dir.filePath("src/f/loop")));
    QDir().mkpath(dir.filePath("dst"));
    EXPECT_TRUE(Globals::CopyFileOrFolder(QFileInfo(dir.filePath("src/f")),
                                          QFileInfo(dir.filePath("dst"))));
    EXPECT_EQ(tree(dir.filePath("dst")), (QStringList{"f/", "f/a.txt", "f/loop"}));
    EXPECT_TRUE(QFileInfo(dir.filePath("dst/f/loop")).isSymLink());
}

TEST(CopyFileOrFolder, RefusesToCopyAFolderIntoItself) {
    QTemporaryDir dir;
    make(dir.path(), {"f/a.txt", "f/sub/"});
    // Copying the folder onto itself and into its own sub-folder are both refused, and the listing
    // afterwards shows that nothing was added to f.
    EXPECT_FALSE(
        Globals::CopyFileOrFolder(QFileInfo(dir.filePath("f")), QFileInfo(dir.filePath("f"))));
    EXPECT_FALSE(
        Globals::CopyFileOrFolder(QFileInfo(dir.filePath("f")), QFileInfo(dir.filePath("f/sub"))));
    EXPECT_EQ(tree(dir.filePath("f")), (QStringList{"a.txt", "sub/"}));
}

TEST(CopyFileOrFolder, EmptyItemsCopyNothing) {
    QTemporaryDir dir;
    make(dir.path(), {"a.txt"});
    // A default QFileInfo on either side gives false.
    EXPECT_FALSE(Globals::CopyFileOrFolder(QFileInfo(), QFileInfo(dir.path())));
    EXPECT_FALSE(Globals::CopyFileOrFolder(QFileInfo(dir.filePath("a.txt")), QFileInfo()));
}

} // namespace
