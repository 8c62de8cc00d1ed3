// The executable a bundle names, as the command-line tools and the program
// read it: kept inside Contents/MacOS, links resolved only inside the bundle.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <string>

#include "mock/HostilePlists.h"
#include "outside/BundleMainExecutable.h"

namespace {

// Each test builds its bundles in its own temporary directory, which QTemporaryDir removes when
// the fixture ends.
class BundleMainExecutableTest : public ::testing::Test {
protected:
    // Without the directory no bundle can be written, so the test stops here.
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }

    // A bundle whose Info.plist is plist and whose Contents/MacOS holds an
    // executable file "App".
    std::string bundle(const QString& name, const QByteArray& plist) {
        const QString root = dir.filePath(name);
        EXPECT_TRUE(QDir().mkpath(root + "/Contents/MacOS"));
        QFile info(root + "/Contents/Info.plist");
        EXPECT_TRUE(info.open(QIODevice::WriteOnly));
        info.write(plist);
        // Opening App for writing creates it empty, and QFile closes it when it leaves scope.
        QFile app(root + "/Contents/MacOS/App");
        EXPECT_TRUE(app.open(QIODevice::WriteOnly));
        // The root is returned in the file system's encoding, the same form BundleMainExecutable
        // returns, so the prefix check below compares byte for byte.
        return QFile::encodeName(root).toStdString();
    }

    // The name is pasted into the XML unescaped, so only names without XML special characters can
    // be passed.
    static QByteArray naming(const QByteArray& executable) {
        return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>"
               "<key>CFBundleExecutable</key><string>" +
               executable + "</string></dict></plist>\n";
    }

    QTemporaryDir dir;
};

TEST_F(BundleMainExecutableTest, TheNameMustStayInsideContentsMacOS) {
    struct Row {
        const char* name;
        QByteArray plist;
        bool names;
    };
    // Only the first two rows name an executable. Every other row must give an empty path, whether
    // its list is broken or its name would leave Contents/MacOS.
    const Row rows[] = {
        {"plain", naming("App"), true},
        {"with blanks", naming("Adobe Illustrator"), true},
        {"missing key", "<plist version=\"1.0\"><dict/></plist>", false},
        {"empty", naming(""), false},
        {"dot", naming("."), false},
        {"dot dot", naming(".."), false},
        {"slash", naming("../MacOS/App"), false},
        {"leading slash", naming("/bin/sh"), false},
        {"zero byte (binary)",
         HostilePlists::binary({HostilePlists::dictionary({1}, {2}),
                                HostilePlists::asciiString("CFBundleExecutable"),
                                HostilePlists::utf16String(QStringView(u"App\0x", 5).toString())}),
         false},
        {"not a list", "garbage", false},
    };
    // Each row gets a bundle of its own, b0.app, b1.app and so on, so no row sees the files of
    // another.
    int index = 0;
    for (const Row& row : rows) {
        const std::string root = bundle(QStringLiteral("b%1.app").arg(index++), row.plist);
        const std::string declared = BundleMainExecutable::declared(root);
        EXPECT_EQ(!declared.empty(), row.names) << row.name;
        if (row.names) {
            // rfind starting at 0 is a prefix test. It returns 0 only when declared begins with
            // root + "/Contents/MacOS/".
            EXPECT_EQ(declared.rfind(root + "/Contents/MacOS/", 0), 0u) << row.name;
        }
    }
}

TEST_F(BundleMainExecutableTest, LinksAreFollowedOnlyInsideTheBundle) {
    const std::string inside = bundle(QStringLiteral("Inside.app"), naming("Link"));
    // The link target is the relative "App", so it resolves against Contents/MacOS and stays
    // inside the bundle.
    ASSERT_TRUE(QFile::link("App", QFile::decodeName(inside.c_str()) + "/Contents/MacOS/Link"));
    // canonicalFilePath follows the link to its end, so the expected path is the real App, not
    // Link.
    const std::string real =
        QFile::encodeName(QFileInfo(QFile::decodeName(inside.c_str()) + "/Contents/MacOS/App")
                              .canonicalFilePath())
            .toStdString();
    EXPECT_EQ(BundleMainExecutable::resolved(inside), real);

    const std::string outside = bundle(QStringLiteral("Outside.app"), naming("Shell"));
    ASSERT_TRUE(
        QFile::link("/bin/sh", QFile::decodeName(outside.c_str()) + "/Contents/MacOS/Shell"));
    // The name Shell itself is accepted by declared(). Only resolved() follows the link to
    // /bin/sh, which lies outside the bundle, and so gives nothing.
    EXPECT_FALSE(BundleMainExecutable::declared(outside).empty());
    EXPECT_TRUE(BundleMainExecutable::resolved(outside).empty());

    const std::string folder = bundle(QStringLiteral("Folder.app"), naming("Sub"));
    ASSERT_TRUE(QDir().mkpath(QFile::decodeName(folder.c_str()) + "/Contents/MacOS/Sub"));
    EXPECT_TRUE(BundleMainExecutable::resolved(folder).empty()) << "a folder is no executable";

    // Missing names a file that was never created, and resolved() gives an empty path for it.
    const std::string gone = bundle(QStringLiteral("Gone.app"), naming("Missing"));
    EXPECT_TRUE(BundleMainExecutable::resolved(gone).empty());
}

} // namespace
