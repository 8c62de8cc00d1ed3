/*
 * Tests small Qt helpers: colour conversion, text width, turning pictures into icons, system icons
 * at two resolutions, and keyboard state with no user. drawnPart finds the bounds of the opaque
 * pixels, and expectTwoResolutions uses it to check that the doubled pixmap holds the same picture
 * at twice the scale, not a small copy inside a larger canvas.
 */
#include <QDir>
#include <QFontMetricsF>
#include <QImage>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "platform/qt/QtIconProvider.h"
#include "platform/qt/QtKeyboard.h"
#include "platform/qt/QtPicture.h"
#include "support/widgets/TextWidth.h"
#include "support/widgets/forNSColor.h"

namespace {

// Components come out as fractions of 255 and alpha is always forced to 1; for example, 0xB2 = 178
// gives 178/255 ≈ 0.698, and transparent white comes back opaque.
TEST(ColorToNSColor, ComponentsOver255AndOpaque) {
    const struct {
        QColor colour;
        double red, green, blue;
    } cases[] = {
        {QColor(0xB2, 0x00, 0x02), 178 / 255.0, 0, 2 / 255.0},
        {QColor(65, 65, 65), 65 / 255.0, 65 / 255.0, 65 / 255.0},
        {QColor(255, 255, 255, 0), 1, 1, 1},
    };
    for (const auto& c : cases) {
        const QColor result = forNSColor::ColorToNSColor(c.colour);
        EXPECT_NEAR(result.redF(), c.red, 1e-6);
        EXPECT_NEAR(result.greenF(), c.green, 1e-6);
        EXPECT_NEAR(result.blueF(), c.blue, 1e-6);
        EXPECT_EQ(result.alphaF(), 1.0);
    }
}

TEST(TextWidth, MeasuresInTheFontsNameAndSize) {
    QFont font;
    font.setPointSizeF(12);
    font.setBold(true);
    QFont larger = font;
    larger.setPointSizeF(24);
    const QString text = "Illustrator 25.3.1 is known to have problems";
    // An empty string measures zero, with no padding.
    EXPECT_EQ(Globals::textWidth(QString(), font), 0.0);
    // The width equals QFontMetricsF's horizontal advance for the same font, so bold and size both
    // count.
    EXPECT_DOUBLE_EQ(Globals::textWidth(text, font), QFontMetricsF(font).horizontalAdvance(text));
    EXPECT_GT(Globals::textWidth(text, font), Globals::textWidth("Illustrator", font));
    EXPECT_GT(Globals::textWidth(text, larger), Globals::textWidth(text, font));
}

TEST(QtPicture, IconOfAPicture) {
    // Both null and a plain Picture that is not a QtPicture give a null icon; only a QtPicture
    // holding an icon gives a usable one.
    EXPECT_TRUE(toIcon(nullptr).isNull());
    EXPECT_TRUE(toIcon(std::make_shared<Picture>()).isNull());
    QPixmap pixmap(8, 8);
    pixmap.fill(Qt::red);
    EXPECT_FALSE(toIcon(std::make_shared<QtPicture>(QIcon(pixmap))).isNull());
}

// The part of an image that is drawn: the bounds of its pixels that are not
// fully transparent.
QRect drawnPart(const QImage& image) {
    // Converting to ARGB32 lets qAlpha read transparency whatever the source format.
    const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
    QRect drawn;
    for (int y = 0; y < argb.height(); ++y) {
        for (int x = 0; x < argb.width(); ++x) {
            if (qAlpha(argb.pixel(x, y)) != 0)
                drawn |= QRect(x, y, 1, 1);
        }
    }
    return drawn;
}

// Each icon comes at size x size for standard screens and at twice that for
// high-resolution ones, where its picture covers twice as many pixels each
// way: on either screen it looks the same size.
void expectTwoResolutions(const PicturePtr& picture, int size) {
    ASSERT_NE(picture, nullptr);
    const QIcon icon = toIcon(picture);
    ASSERT_FALSE(icon.isNull());
    const QPixmap standard = icon.pixmap(QSize(size, size), 1.0);
    // Asking at device pixel ratio 2 should yield a pixmap with twice the pixels each way and that
    // ratio set.
    const QPixmap doubled = icon.pixmap(QSize(size, size), 2.0);
    EXPECT_EQ(standard.size(), QSize(size, size));
    EXPECT_EQ(doubled.size(), QSize(2 * size, 2 * size));
    EXPECT_EQ(doubled.devicePixelRatio(), 2.0);
    const QRect small = drawnPart(standard.toImage());
    const QRect large = drawnPart(doubled.toImage());
    ASSERT_FALSE(small.isEmpty());
    // A 2-pixel tolerance allows for rounding at scaled edges; a drawn width of 20 accepts 38 to
    // 42 at double size.
    EXPECT_NEAR(large.width(), 2 * small.width(), 2) << "drawn " << size << " px";
    EXPECT_NEAR(large.height(), 2 * small.height(), 2) << "drawn " << size << " px";
    // Centres are compared too, so the doubled picture may not drift off-centre.
    EXPECT_NEAR(large.center().x(), 2 * small.center().x(), 2) << "drawn " << size << " px";
    EXPECT_NEAR(large.center().y(), 2 * small.center().y(), 2) << "drawn " << size << " px";
}

TEST(QtIconProvider, SystemIconsInTwoResolutions) {
    QtIconProvider icons;
    QTemporaryDir dir;
    expectTwoResolutions(icons.cautionIcon(32), 32);
    expectTwoResolutions(icons.stopIcon(32), 32);
    expectTwoResolutions(icons.fileIcon(dir.path(), 18), 18);
    // An application without an icon of its own, as a chooser's row shows it.
    ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("Tool.app/Contents")));
    expectTwoResolutions(icons.fileIcon(dir.filePath(QStringLiteral("Tool.app")), 18), 18);
    // Opening for writing creates the empty document, so the file icon is requested for a file
    // that exists.
    QFile file(dir.filePath("doc.ai"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    expectTwoResolutions(icons.fileIcon(file.fileName(), 46), 46);
}

TEST(QtKeyboard, NoKeyHeldWithoutAUser) {
    QtKeyboard keyboard;
    // With no input device in use, both modifier reads are false.
    EXPECT_FALSE(keyboard.commandKey());
    EXPECT_FALSE(keyboard.optionKey());
}

} // namespace
