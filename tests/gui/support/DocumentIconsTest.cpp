// The imported Illustrator document icon reaches the desktop as entries of
// the user's own icon themes: one PNG per MIME type folder of every
// installed theme, drawn from the .icns file.
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QIcon>
#include <QImage>
#include <QImageWriter>
#include <QSet>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <functional>

#include "mock/QtPrinters.h"
#include "mock/TestEnvironment.h"
#include "platform/AppHost.h"
#include "platform/qt/QtDocumentIcons.h"

namespace {

// An .icns of one colour.
void writeIcns(const QString& path, const QColor& colour) {
    // The 256-pixel side matches the largest entry the tests expect, so no entry has to be drawn
    // from a smaller image.
    QImage image(256, 256, QImage::Format_ARGB32);
    image.fill(colour);
    QImageWriter writer(path, "icns");
    ASSERT_TRUE(writer.write(image)) << writer.errorString().toStdString();
}

// A user whose desktop uses the icon theme "Testtheme", installed in the
// system's data folder with folders named in two styles.
class DocumentIconsTest : public ::testing::Test {
protected:
    // The environment and theme name are saved before anything changes them, so TearDown can put
    // them back. The theme is written into system, which is then made the only entry of
    // XDG_DATA_DIRS.
    void SetUp() override {
        m_dataHome = qgetenv("XDG_DATA_HOME");
        m_dataDirs = qgetenv("XDG_DATA_DIRS");
        m_theme = QIcon::themeName();
        data = TestEnvironment::freshDataHome();
        const QString theme = system.filePath(QStringLiteral("icons/Testtheme"));
        QDir().mkpath(theme);
        QFile index(theme + QStringLiteral("/index.theme"));
        ASSERT_TRUE(index.open(QIODevice::WriteOnly));
        // Of these six directories, the first test expects entries only in 32x32/mimetypes,
        // mimetypes/64 and 256x256/mimetypes. The apps folder, scalable/mimetypes and the scale-2
        // folder get none. The Directories line ends with a trailing comma.
        index.write("[Icon Theme]\nName=Testtheme\nInherits=hicolor\n"
                    "Directories=32x32/mimetypes,mimetypes/64,64x64/apps,scalable/mimetypes,"
                    "32x32@2/mimetypes,256x256/mimetypes,\n\n"
                    "[32x32/mimetypes]\nContext=MimeTypes\nSize=32\nType=Fixed\n\n"
                    "[mimetypes/64]\nContext=MimeTypes\nSize=64\nType=Threshold\n\n"
                    "[64x64/apps]\nContext=Applications\nSize=64\nType=Fixed\n\n"
                    "[scalable/mimetypes]\nContext=MimeTypes\nSize=16\nMaxSize=512\n"
                    "Type=Scalable\n\n"
                    "[256x256/mimetypes]\nContext=MimeTypes\nSize=256\nMinSize=64\n"
                    "MaxSize=256\nType=Scalable\n\n"
                    "[32x32@2/mimetypes]\nContext=MimeTypes\nSize=32\nScale=2\nType=Fixed\n");
        index.close();
        // Pointing XDG_DATA_DIRS at system alone keeps themes installed on the machine out of the
        // test.
        qputenv("XDG_DATA_DIRS", system.path().toUtf8());
        QIcon::setThemeName(QStringLiteral("Testtheme"));
    }
    // XDG_DATA_HOME is restored here as well, because SetUp saved it before freshDataHome ran.
    void TearDown() override {
        QIcon::setThemeName(m_theme);
        qputenv("XDG_DATA_HOME", m_dataHome);
        qputenv("XDG_DATA_DIRS", m_dataDirs);
    }

    // For example, entry("hicolor/48x48/mimetypes", "application-illustrator") gives data +
    // "/icons/hicolor/48x48/mimetypes/application-illustrator.png".
    QString entry(const QString& folder, const QString& name) const {
        return data + QStringLiteral("/icons/") + folder + QLatin1Char('/') + name +
               QStringLiteral(".png");
    }

    QByteArray m_dataHome;
    QByteArray m_dataDirs;
    QString m_theme;
    // data is the folder under which every entry and the import's list are expected.
    QString data;
    // dir holds the source .icns files; system and second serve as data folders holding themes.
    QTemporaryDir dir;
    QTemporaryDir system;
    QTemporaryDir second;
};

TEST_F(DocumentIconsTest, IllustratorDocumentsGetTheirIconInEveryInstalledTheme) {
    const QColor ai(200, 30, 40);
    // The second file has another colour, so finding the first colour in every entry shows that
    // the second file was not drawn into them.
    writeIcns(dir.filePath("ai_ai_primary.icns"), ai);
    writeIcns(dir.filePath("ai_eps.icns"), QColor(20, 120, 200));
    // A second theme, not the current one, in a second data folder, and a
    // cursor theme without MIME type folders.
    for (const auto& [theme, text] :
         {std::pair{"Othertheme", "[Icon Theme]\nName=Othertheme\nDirectories=48x48/mimetypes\n\n"
                                  "[48x48/mimetypes]\nContext=MimeTypes\nSize=48\nType=Fixed\n"},
          std::pair{"Cursors", "[Icon Theme]\nName=Cursors\nInherits=Adwaita\n"}}) {
        const QString folder = second.filePath(QStringLiteral("icons/") + QLatin1String(theme));
        QDir().mkpath(folder);
        QFile index(folder + QStringLiteral("/index.theme"));
        ASSERT_TRUE(index.open(QIODevice::WriteOnly));
        index.write(text);
    }
    // Both data folders are given as a colon-separated list, so the second theme is found in a
    // folder other than the current theme's.
    qputenv("XDG_DATA_DIRS", (system.path() + ':' + second.path()).toUtf8());
    // hicolor is listed although no hicolor index.theme appears in either folder. Cursors, which
    // has no MIME type folders, is left out.
    EXPECT_EQ(QtDocumentIcons::themes(), (QStringList{"hicolor", "Othertheme", "Testtheme"}));

    QtDocumentIcons icons;
    EXPECT_TRUE(icons.show(dir.filePath("ai_ai_primary.icns"), dir.filePath("ai_eps.icns")));

    const QString name = QtDocumentIcons::illustratorIconName();
    EXPECT_EQ(name, "application-illustrator") << "the name the MIME data gives .ai documents";
    QList<std::pair<QString, int>> folders;
    // hicolor gets seven sizes, 16 to 256, as folders named SIZExSIZE/mimetypes.
    for (const int size : {16, 24, 32, 48, 64, 128, 256})
        folders.append({QStringLiteral("hicolor/%1x%1/mimetypes").arg(size), size});
    folders.append({QStringLiteral("Testtheme/32x32/mimetypes"), 32});
    folders.append({QStringLiteral("Testtheme/mimetypes/64"), 64});
    folders.append({QStringLiteral("Testtheme/256x256/mimetypes"), 256});
    folders.append({QStringLiteral("Othertheme/48x48/mimetypes"), 48});
    QStringList expected;
    // Each entry must have its folder's size and the document colour at its centre. For example,
    // Testtheme/mimetypes/64 gives a 64 by 64 image, checked at (32, 32).
    for (const auto& [folder, size] : folders) {
        const QImage image(entry(folder, name));
        ASSERT_FALSE(image.isNull()) << folder.toStdString();
        EXPECT_EQ(image.size(), QSize(size, size));
        EXPECT_EQ(image.pixelColor(size / 2, size / 2).rgb(), ai.rgb()) << folder.toStdString();
        expected.append(entry(folder, name));
    }
    // Nothing else: no folder without its size (apps, scalable, doubled
    // scale), no theme without MIME type folders, and no entry for the
    // desktop's PostScript or EPS types, which hold every program's files.
    QStringList written;
    // Every file below icons is collected. Equality of the sorted lists therefore rules out any
    // extra file, not just missing ones.
    QDirIterator it(data + QStringLiteral("/icons"), QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
        written.append(it.next());
    written.sort();
    expected.sort();
    EXPECT_EQ(written, expected);
    EXPECT_FALSE(QFileInfo::exists(data + QStringLiteral("/icons/Cursors")));
}

// What the uninstall removes for the user: every entry written, and the
// folders made for them, but none the user had before; each import adds to
// what earlier ones listed.
TEST_F(DocumentIconsTest, TheEntriesAndTheFoldersMadeForThemAreListed) {
    writeIcns(dir.filePath("ai_ai_primary.icns"), QColor(200, 30, 40));
    // This folder, and the icons and hicolor folders above it, exist before the import. The list
    // must not claim them.
    ASSERT_TRUE(QDir().mkpath(data + QStringLiteral("/icons/hicolor/48x48/mimetypes")));
    // The list lives at data/<executable name>/desktop-icons.txt.
    const QString list = data + QLatin1Char('/') + AppHost::instance().executableName() +
                         QStringLiteral("/desktop-icons.txt");
    ASSERT_TRUE(QDir().mkpath(QFileInfo(list).absolutePath()));
    QFile earlier(list);
    ASSERT_TRUE(earlier.open(QIODevice::WriteOnly));
    // An earlier import listed this entry. It must survive and stay the first line.
    earlier.write("icons/Gone/16x16/mimetypes/application-illustrator.png\n");
    earlier.close();
    // A theme whose folder name a list could not hold gets no entry.
    const QString odd = system.filePath(QStringLiteral("icons/Odd;[theme"));
    QDir().mkpath(odd);
    QFile index(odd + QStringLiteral("/index.theme"));
    ASSERT_TRUE(index.open(QIODevice::WriteOnly));
    index.write("[Icon Theme]\nName=Odd\nDirectories=16x16/mimetypes\n\n"
                "[16x16/mimetypes]\nContext=MimeTypes\nSize=16\nType=Fixed\n");
    index.close();

    QtDocumentIcons icons;
    // Showing twice checks that a repeated import adds nothing already listed.
    ASSERT_TRUE(icons.show(dir.filePath("ai_ai_primary.icns"), dir.filePath("ai_eps.icns")));
    ASSERT_TRUE(icons.show(dir.filePath("ai_ai_primary.icns"), dir.filePath("ai_eps.icns")));

    QFile file(list);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QStringList lines =
        QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    QStringList written;
    // Files and folders are both collected, relative to data. Folders end in a slash, as in
    // "icons/hicolor/16x16/", to match the list's form.
    QDirIterator it(data + QStringLiteral("/icons"),
                    QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QFileInfo item(it.next());
        written.append(QDir(data).relativeFilePath(item.filePath()) +
                       (item.isDir() ? QStringLiteral("/") : QString()));
    }
    // What the list must hold is everything now present, minus the four folders made before the
    // import, plus the earlier line.
    QStringList expected = written;
    for (const char* before :
         {"icons/", "icons/hicolor/", "icons/hicolor/48x48/", "icons/hicolor/48x48/mimetypes/"})
        expected.removeOne(QLatin1String(before));
    expected.prepend(QStringLiteral("icons/Gone/16x16/mimetypes/application-illustrator.png"));
    // Comparing the line count with the size of the set of lines catches any line written twice.
    EXPECT_EQ(lines.size(), QSet<QString>(lines.begin(), lines.end()).size()) << "each entry once";
    QStringList sortedLines = lines;
    sortedLines.sort();
    expected.sort();
    EXPECT_EQ(sortedLines, expected);
    // The earlier line must stay first, so later imports append rather than rewrite the order.
    EXPECT_EQ(lines.first(),
              QStringLiteral("icons/Gone/16x16/mimetypes/application-illustrator.png"));
    EXPECT_FALSE(QFileInfo::exists(data + QStringLiteral("/icons/Odd;[theme")));
}

TEST_F(DocumentIconsTest, FilesThatAreNoIconsChangeNothing) {
    QFile junk(dir.filePath("junk.icns"));
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    // Subtracting 1 drops the literal's terminating NUL; the embedded zero bytes are still
    // written.
    static const char bytes[] = "icns\0\0\0\x10 not an image";
    junk.write(bytes, sizeof bytes - 1);
    junk.close();
    QtDocumentIcons icons;
    // The first file is no image and the second does not exist, so show() reports failure.
    EXPECT_FALSE(icons.show(junk.fileName(), dir.filePath("missing.icns")));
    EXPECT_FALSE(QFileInfo::exists(data + QStringLiteral("/icons"))) << "no entry of any theme";
    const QFileInfo list(data + QLatin1Char('/') + AppHost::instance().executableName() +
                         QStringLiteral("/desktop-icons.txt"));
    // An empty list file still marks the import as having run.
    EXPECT_TRUE(list.isFile()) << "the import ran for this user";
    EXPECT_EQ(list.size(), 0) << "nothing listed";
    EXPECT_FALSE(icons.shownIconsGone()) << "the next start does not try the same file again";
}

// At start-up the program draws the icons again where those it drew are
// gone, as its list tells: the uninstall took the list with them, or the
// user deleted every picture. A list that names none (an import that drew
// nothing), or one that cannot be read, keeps them as they are.
TEST_F(DocumentIconsTest, TheIconsAreGoneWhenNoPictureListedIsThere) {
    writeIcns(dir.filePath("ai_ai_primary.icns"), QColor(200, 30, 40));
    const QString list = data + QLatin1Char('/') + AppHost::instance().executableName() +
                         QStringLiteral("/desktop-icons.txt");
    const QString name = QtDocumentIcons::illustratorIconName() + QStringLiteral(".png");
    const QString large =
        entry(QStringLiteral("hicolor/256x256/mimetypes"), QtDocumentIcons::illustratorIconName());
    // This finds every entry picture by its file name anywhere below icons.
    const auto picturesBelow = [&] {
        QStringList found;
        QDirIterator it(data + QStringLiteral("/icons"), {name}, QDir::Files,
                        QDirIterator::Subdirectories);
        while (it.hasNext())
            found.append(it.next());
        return found;
    };
    // Each case makes one change after a fresh import and gives the result shownIconsGone() must
    // then report.
    const struct {
        const char* what;
        std::function<void()> change;
        bool gone;
    } cases[] = {
        {"as drawn", [] {}, false},
        {"all pictures deleted",
         [&] {
             for (const QString& picture : picturesBelow())
                 QFile::remove(picture);
         },
         true},
        {"one picture left",
         [&] {
             // Keeping the 256-pixel entry alone is enough for the icons to count as present.
             for (const QString& picture : picturesBelow()) {
                 if (picture != large)
                     QFile::remove(picture);
             }
         },
         false},
        {"a link left in place of one",
         [&] {
             for (const QString& picture : picturesBelow())
                 QFile::remove(picture);
             // A link to a path that does not exist stands in place of the 256-pixel entry, and
             // the expected result is not gone.
             QFile::link(dir.filePath("nowhere"), large);
         },
         false},
        {"the list deleted", [&] { QFile::remove(list); }, true},
        {"a list naming folders only",
         [&] {
             for (const QString& picture : picturesBelow())
                 QFile::remove(picture);
             QFile file(list);
             ASSERT_TRUE(file.open(QIODevice::WriteOnly));
             // This list names only folders, so it names no picture, and the icons are kept as
             // they are.
             file.write("icons/\nicons/hicolor/\n");
         },
         false},
        {"a list that is a folder",
         [&] {
             for (const QString& picture : picturesBelow())
                 QFile::remove(picture);
             QFile::remove(list);
             // A folder at the list's path cannot be read as a list, so nothing counts as gone.
             QDir().mkpath(list);
         },
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The list is cleared both as a folder and as a file, so each case starts from no list,
        // whichever kind the last change left.
        QDir(data + QStringLiteral("/icons")).removeRecursively();
        QDir(list).removeRecursively();
        QFile::remove(list);
        // Each case uses a fresh QtDocumentIcons, so no state carries over from an earlier case.
        QtDocumentIcons icons;
        ASSERT_TRUE(icons.show(dir.filePath("ai_ai_primary.icns"), dir.filePath("ai_eps.icns")));
        ASSERT_FALSE(picturesBelow().isEmpty());
        c.change();
        EXPECT_EQ(icons.shownIconsGone(), c.gone);
    }
}

} // namespace
