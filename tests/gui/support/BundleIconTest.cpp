// An application bundle shows the icon it names itself (CFBundleIconFile in
// Contents/Resources, an .icns read through the image-format plugins), else
// the generic application icon; never the folder icon.

#include <QDir>
#include <QFile>
#include <QFileIconProvider>
#include <QImageWriter>
#include <QPainter>
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include "mock/HostileIcons.h"
#include "mock/TestBundles.h"
#include "platform/qt/QtIconProvider.h"
#include "platform/qt/QtPicture.h"

namespace {

const QColor kIconColour(200, 30, 40);

// An .icns (or another image file) of one colour.
void writeIcon(const QString& path, const char* format) {
    // The image is 128 pixels square and filled with the one colour that the OwnIcon check looks
    // for. The assertion stops only this helper, so the test goes on and reports the failure.
    QImage image(128, 128, QImage::Format_ARGB32);
    image.fill(kIconColour);
    QImageWriter writer(path, format);
    ASSERT_TRUE(writer.write(image)) << writer.errorString().toStdString();
}

// Asking for the pixmap at device pixel ratio 1.0 gives an image of exactly size by size pixels,
// which is what every comparison in these tests expects.
QImage pictureImage(const PicturePtr& picture, int size) {
    return toIcon(picture).pixmap(QSize(size, size), 1.0).toImage();
}

// The crafted icons a hostile bundle may hold; empty for other formats.
QByteArray hostile(const char* format) {
    // Each format tag selects one crafted .icns from HostileIcons. An empty result means the tag
    // is not hostile, so bundle() falls through to its later branches. The "junk" tag is checked
    // before this call, so it never reaches this function.
    const QByteArray name(format);
    if (name == "wrapped28")
        return HostileIcons::wrappedLength28();
    if (name == "wrapped44")
        return HostileIcons::wrappedLength44();
    if (name == "entries16")
        return HostileIcons::entriesOnOneImage(16);
    if (name == "entries32")
        return HostileIcons::entriesOnOneImage(32);
    if (name == "large16")
        return HostileIcons::manyLargeImages(16);
    return {};
}

// With OwnIcon, the test checks the centre pixel against kIconColour. With Generic, it compares
// the whole image with the icon of a bundle that names no icon.
enum class Expect { OwnIcon, Generic };

struct IconCase {
    const char* name;
    const char* iconFileKey; // nullptr: key left out
    const char* writtenAs;   // file written under Contents/Resources; nullptr: none
    const char* format;      // of the written file; "junk" for bytes that are no image
    // This is the form the Info.plist is written in. None, as in no_info_plist, leaves the bundle
    // with no Info.plist at all.
    TestBundles::PlistFormat plist;
    Expect expect;
};

// Printing the case name gives googletest a readable parameter in failure messages instead of the
// struct's raw bytes.
void PrintTo(const IconCase& c, std::ostream* os) {
    *os << c.name;
}

// Each test builds its bundles with bundle() inside the one TestBundles folder and asks the
// QtIconProvider member for their icons.
class BundleIcon : public ::testing::TestWithParam<IconCase> {
protected:
    // The format tag picks the branch in a fixed order: junk, then hostile, sparse, outside, fifo
    // and folder. Any other tag is taken as a QImageWriter format name, such as "icns" or "png".
    QFileInfo bundle(const QString& folder, const IconCase& c) {
        TestBundles::Spec spec;
        spec.folder = folder;
        spec.version = QStringLiteral("28.0.0");
        spec.format = c.plist;
        spec.copyExecutable = false;
        // The key is only added when the case names it, so no_icon_key leaves it out entirely
        // rather than giving it an empty value.
        if (c.iconFileKey)
            spec.extraKeys.insert(QStringLiteral("CFBundleIconFile"),
                                  QString::fromUtf8(c.iconFileKey));
        const QFileInfo made = bundles.addBundle(spec);
        if (c.writtenAs) {
            const QString path = made.absoluteFilePath() + QStringLiteral("/Contents/Resources/") +
                                 QString::fromUtf8(c.writtenAs);
            // The parent folder is made first because writtenAs may hold a sub folder
            // ("sub/ai.icns") or step out of Resources ("../MacOS/ai.icns").
            QDir().mkpath(QFileInfo(path).absolutePath());
            if (QByteArray(c.format) == "junk") {
                QFile file(path);
                EXPECT_TRUE(file.open(QIODevice::WriteOnly));
                // The length is given explicitly so that the embedded zero bytes are written.
                // Subtracting 1 drops only the terminating NUL that the literal adds.
                const char junk[] = "icns\0\0\0\x10 not an image";
                file.write(junk, sizeof junk - 1);
            } else if (const QByteArray crafted = hostile(c.format); !crafted.isEmpty()) {
                QFile file(path);
                EXPECT_TRUE(file.open(QIODevice::WriteOnly));
                file.write(crafted);
            } else if (QByteArray(c.format) == "sparse") {
                // 2,000 MB that take no disk.
                QFile file(path);
                EXPECT_TRUE(file.open(QIODevice::WriteOnly));
                file.close();
                // Truncating the empty file extends it to 2000 << 20 = 2,097,152,000 bytes without
                // writing them. The provider must turn this file down by something other than
                // reading it all.
                EXPECT_EQ(::truncate(QFile::encodeName(path).constData(), off_t(2000) << 20), 0);
            } else if (QByteArray(c.format) == "outside") {
                // A link to an ordinary icon outside the bundle.
                const QString target = folder + QStringLiteral("-outside.icns");
                // The target is an ordinary, readable icon placed beside the bundle folder. Only
                // the symbolic link makes the icon path resolve outside the bundle, so a Generic
                // result shows that the link is not followed out.
                writeIcon(bundles.path() + QLatin1Char('/') + target, "icns");
                EXPECT_TRUE(QFile::link(bundles.path() + QLatin1Char('/') + target, path));
            } else if (QByteArray(c.format) == "fifo") {
                // Opening a FIFO for reading blocks until a writer appears. A provider that opened
                // this path would hang the test rather than fail it.
                EXPECT_EQ(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
            } else if (QByteArray(c.format) == "folder") {
                QDir().mkpath(path);
            } else {
                writeIcon(path, c.format);
            }
        }
        return made;
    }

    TestBundles bundles;
    QtIconProvider icons;
};

TEST_P(BundleIcon, OwnIconOrGenericApplicationIcon) {
    const IconCase& c = GetParam();
    // The app bundle carries the case under test. The plain bundle, built with the same plist
    // form, is the reference for what the generic icon looks like.
    const QFileInfo app = bundle(QStringLiteral("Adobe Illustrator 2024"), c);
    // A bundle that names no icon at all shows the generic application icon.
    const QFileInfo plain =
        bundle(QStringLiteral("Other"), {"plain", nullptr, nullptr, "", c.plist, Expect::Generic});

    // Two sizes are tried, 18 and 46, so that a result which only works at one size is caught.
    for (const int size : {18, 46}) {
        SCOPED_TRACE(size);
        const PicturePtr picture = icons.fileIcon(app.absoluteFilePath(), size);
        ASSERT_NE(picture, nullptr);
        const QImage image = pictureImage(picture, size);
        ASSERT_EQ(image.size(), QSize(size, size));
        const QIcon doubled = toIcon(picture);
        // At device pixel ratio 2.0, the pixmap must be twice the size in each direction, for
        // example 36 by 36 for size 18.
        EXPECT_EQ(doubled.pixmap(QSize(size, size), 2.0).size(), QSize(2 * size, 2 * size));

        // Both images are converted to ARGB32 before comparing, so the comparison is over pixels
        // in one format.
        const QImage folder =
            QFileIconProvider().icon(QFileIconProvider::Folder).pixmap(size, size).toImage();
        EXPECT_NE(image.convertToFormat(QImage::Format_ARGB32),
                  folder.convertToFormat(QImage::Format_ARGB32))
            << "a bundle never shows the folder icon";

        if (c.expect == Expect::OwnIcon) {
            // The centre pixel is (9, 9) at size 18 and (23, 23) at size 46.
            EXPECT_EQ(image.pixelColor(size / 2, size / 2), kIconColour);
        } else {
            const QImage generic =
                pictureImage(icons.fileIcon(plain.absoluteFilePath(), size), size);
            // The whole image must equal the plain bundle's icon at the same size, not just avoid
            // the own colour.
            EXPECT_EQ(image, generic);
        }
    }
}

using P = TestBundles::PlistFormat;

// Four cases resolve the bundle's own icon: a name with and without extension, a binary plist, and
// a PNG. Each remaining case breaks one condition and expects the generic icon. Those conditions
// are a missing key, plist or file, a non-image, a folder, a FIFO, a path leaving Resources, a sub
// folder, a link out, a sparse file, and crafted .icns files.
INSTANTIATE_TEST_SUITE_P(
    Cases, BundleIcon,
    ::testing::Values(
        IconCase{"name_without_extension", "ai", "ai.icns", "icns", P::Xml, Expect::OwnIcon},
        IconCase{"name_with_extension", "ai.icns", "ai.icns", "icns", P::Xml, Expect::OwnIcon},
        IconCase{"binary_info_plist", "ai", "ai.icns", "icns", P::Binary, Expect::OwnIcon},
        IconCase{"other_image_format", "icon.png", "icon.png", "png", P::Xml, Expect::OwnIcon},
        IconCase{"no_icon_key", nullptr, "ai.icns", "icns", P::Xml, Expect::Generic},
        IconCase{"no_info_plist", "ai", "ai.icns", "icns", P::None, Expect::Generic},
        IconCase{"missing_file", "ai", nullptr, "", P::Xml, Expect::Generic},
        IconCase{"not_an_image", "ai", "ai.icns", "junk", P::Xml, Expect::Generic},
        IconCase{"a_folder", "ai.icns", "ai.icns", "folder", P::Xml, Expect::Generic},
        IconCase{"a_fifo_is_not_read", "ai.icns", "ai.icns", "fifo", P::Xml, Expect::Generic},
        IconCase{"outside_resources", "../MacOS/ai.icns", "../MacOS/ai.icns", "icns", P::Xml,
                 Expect::Generic},
        IconCase{"sub_folder", "sub/ai.icns", "sub/ai.icns", "icns", P::Xml, Expect::Generic},
        IconCase{"link_out_of_the_bundle", "ai", "ai.icns", "outside", P::Xml, Expect::Generic},
        IconCase{"sparse_2000_mb", "ai", "ai.icns", "sparse", P::Xml, Expect::Generic},
        IconCase{"wrapped_length_28", "ai", "ai.icns", "wrapped28", P::Xml, Expect::Generic},
        IconCase{"wrapped_length_44", "ai", "ai.icns", "wrapped44", P::Xml, Expect::Generic},
        IconCase{"16_entries_on_one_image", "ai", "ai.icns", "entries16", P::Xml, Expect::Generic},
        IconCase{"32_entries_on_one_image", "ai", "ai.icns", "entries32", P::Xml, Expect::Generic},
        IconCase{"16_large_images", "ai", "ai.icns", "large16", P::Xml, Expect::Generic}),
    [](const auto& param) { return std::string(param.param.name); });

// The folder holds an Info.plist and an icon, yet its icon must match what QFileIconProvider gives
// the same path, not the bundle icon.
TEST(BundleIconOthers, PlainFoldersAndDocumentsKeepTheFileManagersIcon) {
    QtIconProvider icons;
    TestBundles bundles;
    // A folder that is no bundle, holding an Info.plist all the same.
    TestBundles::Spec spec;
    spec.folder = QStringLiteral("Adobe Illustrator 2024");
    spec.bundleName = QStringLiteral("Not a bundle");
    spec.copyExecutable = false;
    spec.extraKeys.insert(QStringLiteral("CFBundleIconFile"), QStringLiteral("ai"));
    const QFileInfo folder = bundles.addBundle(spec);
    // The red icon is written so that, if the folder were treated as a bundle, the shown image
    // would differ from the expected one.
    writeIcon(folder.absoluteFilePath() + QStringLiteral("/Contents/Resources/ai.icns"), "icns");

    const QImage shown = pictureImage(icons.fileIcon(folder.absoluteFilePath(), 18), 18);
    const QImage expected = QFileIconProvider().icon(folder).pixmap(18, 18).toImage();
    EXPECT_EQ(shown.convertToFormat(QImage::Format_ARGB32),
              expected.convertToFormat(QImage::Format_ARGB32));
}

// An icon whose only image is smaller than its place fills the place (at
// both resolutions), as one with a larger image does; it is not drawn small
// in the middle.
TEST(BundleIconOthers, ASmallImageFillsItsPlace) {
    QtIconProvider icons;
    TestBundles bundles;
    TestBundles::Spec spec;
    spec.folder = QStringLiteral("Adobe Illustrator 2024");
    spec.version = QStringLiteral("28.0.0");
    spec.copyExecutable = false;
    spec.extraKeys.insert(QStringLiteral("CFBundleIconFile"), QStringLiteral("icon.png"));
    const QFileInfo bundle = bundles.addBundle(spec);
    const QString file = bundle.absoluteFilePath() + QStringLiteral("/Contents/Resources/icon.png");
    QDir().mkpath(QFileInfo(file).absolutePath());
    QImage small(16, 16, QImage::Format_ARGB32);
    small.fill(kIconColour);
    ASSERT_TRUE(small.save(file, "png"));

    // The icon is asked for at 46, while the only image in the file is 16 pixels square.
    const QIcon icon = toIcon(icons.fileIcon(bundle.absoluteFilePath(), 46));
    for (const qreal scale : {1.0, 2.0}) {
        const QImage drawn = icon.pixmap(QSize(46, 46), scale).toImage();
        // The side is 46 at scale 1.0 and 92 at scale 2.0.
        const int side = qRound(46 * scale);
        ASSERT_EQ(drawn.size(), QSize(side, side));
        // A 16-pixel image centred in a 46-pixel place would start at (15, 15), leaving (1, 1) and
        // (44, 44) empty. So checking both corners and the centre shows that the image was
        // stretched. name() compares red, green and blue only.
        for (const QPoint at :
             {QPoint(1, 1), QPoint(side / 2, side / 2), QPoint(side - 2, side - 2)})
            EXPECT_EQ(drawn.pixelColor(at).name(), kIconColour.name())
                << "at " << at.x() << "," << at.y() << " of " << side;
    }
}

} // namespace
