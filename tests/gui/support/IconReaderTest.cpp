// Icon files from outside decoded within a budget: only the images nearest
// the sizes drawn, none that claims more than an icon's size, and nothing
// at all from an .icns whose table does not hold.
#include <QColor>
#include <QColorSpace>
#include <QFile>
#include <QTemporaryDir>
#include <QtEndian>
#include <gtest/gtest.h>

#include "mock/HostileIcons.h"
#include "outside/IconFile.h"
#include "platform/qt/IconReader.h"

namespace {

using namespace HostileIcons;

const QColor kColour(200, 30, 40);

QList<int> widths(const QList<QImage>& images) {
    QList<int> found;
    for (const QImage& image : images)
        found.append(image.width());
    return found;
}

// A 16-pixel image the way older icons hold it: 32-bit pixels (red, green,
// blue and a byte left unused), and an 8-bit mask beside them.
QByteArray legacyIcns() {
    QByteArray pixels;
    for (int i = 0; i < 16 * 16; ++i)
        pixels += QByteArray(1, char(kColour.red())) + char(kColour.green()) +
                  char(kColour.blue()) + '\0';
    return icns({block("is32", pixels), block("s8mk", QByteArray(16 * 16, '\xff'))});
}

struct NearestCase {
    const char* name;
    QList<int> sides;
    QList<int> decoded;
};

void PrintTo(const NearestCase& c, std::ostream* os) {
    *os << c.name;
}

class IconReaderNearest : public ::testing::TestWithParam<NearestCase> {};

TEST_P(IconReaderNearest, OnlyTheImagesNearestTheSidesDrawn) {
    const NearestCase& c = GetParam();
    const QList<QImage> images =
        IconReader::images(ordinaryIcns(kColour.rgb() & 0xFFFFFF), c.sides);
    EXPECT_EQ(widths(images), c.decoded);
    for (const QImage& image : images)
        EXPECT_EQ(image.pixelColor(image.width() / 2, image.height() / 2), kColour);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, IconReaderNearest,
    ::testing::Values(NearestCase{"exact", {16}, {16}},
                      NearestCase{"the_next_larger", {18, 36}, {32, 64}},
                      NearestCase{"one_image_for_two_sides", {20, 30}, {32}},
                      NearestCase{"the_largest_when_none_is_large_enough", {2000}, {1024}},
                      NearestCase{
                          "theme_sizes", {16, 24, 32, 48, 64, 128, 256}, {16, 32, 64, 128, 256}},
                      NearestCase{"no_sides_no_images", {}, {}}),
    [](const auto& param) { return std::string(param.param.name); });

TEST(IconReader, OlderImagesAndPlainPngImages) {
    const QList<QImage> legacy = IconReader::images(legacyIcns(), {16});
    ASSERT_EQ(widths(legacy), QList<int>{16});
    EXPECT_EQ(legacy.first().pixelColor(8, 8), kColour);

    const QList<QImage> plain = IconReader::images(png(48, kColour.rgb() & 0xFFFFFF), {18, 36});
    ASSERT_EQ(widths(plain), QList<int>{48});
    EXPECT_EQ(plain.first().pixelColor(24, 24), kColour);
}

// What the decoder makes of an image, compared whole: its pixels, the
// colour space it is tagged with, its density and offset, its texts.
void expectSameDecoding(const QImage& read, const QImage& direct) {
    ASSERT_FALSE(direct.isNull());
    EXPECT_EQ(read, direct);
    EXPECT_EQ(read.format(), direct.format());
    EXPECT_EQ(read.colorSpace(), direct.colorSpace());
    EXPECT_EQ(read.dotsPerMeterX(), direct.dotsPerMeterX());
    EXPECT_EQ(read.offset(), direct.offset());
    EXPECT_EQ(read.textKeys(), direct.textKeys());
}

// An icon as icon editors write it: a colour profile, a density and a
// transparent colour beside its image data; the decoder's image of it
// comes out the same whole.
TEST(IconReader, AnOrdinaryImageDecodesAsItIs) {
    const QByteArray profile = QByteArray("sRGB") + '\0' + '\0' +
                               qCompress(QColorSpace(QColorSpace::SRgb).iccProfile()).mid(4);
    const QByteArray transparent = QByteArray::fromHex("0000"
                                                       "0000"
                                                       "0000");
    const QByteArray image =
        pngWith(png(32, 0), {pngChunk("iCCP", profile),
                             pngChunk("pHYs", QByteArray::fromHex("0000162500001625"
                                                                  "01")),
                             pngChunk("tRNS", transparent)});
    const QImage direct = QImage::fromData(image, "PNG");
    ASSERT_TRUE(direct.colorSpace().isValid()) << "the profile is honoured";
    ASSERT_TRUE(direct.hasAlphaChannel()) << "the transparent colour is honoured";
    const QList<QImage> read = IconReader::images(image, {32});
    ASSERT_EQ(read.size(), 1);
    expectSameDecoding(read.first(), direct);
    const QList<QImage> inIcns = IconReader::images(icns({block("icp5", image)}), {32});
    ASSERT_EQ(inIcns.size(), 1);
    expectSameDecoding(inIcns.first(), direct);
}

// A text chunk of megabytes is no part of the picture: the decoder never
// sees it, and the image holds no copy of it.
TEST(IconReader, TextChunksAreNotDecoded) {
    const QByteArray withText = pngWithText(16, 12 * 1024 * 1024);
    const QImage plain = QImage::fromData(png(16), "PNG");
    for (const QByteArray& bytes : {withText, icns({block("icp4", withText)})}) {
        const QList<QImage> read = IconReader::images(bytes, {18, 36});
        ASSERT_EQ(read.size(), 1);
        expectSameDecoding(read.first(), plain);
        EXPECT_TRUE(read.first().textKeys().isEmpty());
    }
}

struct HostileCase {
    const char* name;
    QByteArray (*make)();
};

void PrintTo(const HostileCase& c, std::ostream* os) {
    *os << c.name;
}

class IconReaderHostile : public ::testing::TestWithParam<HostileCase> {};

TEST_P(IconReaderHostile, GivesNoImage) {
    const QByteArray bytes = GetParam().make();
    EXPECT_TRUE(IconReader::images(bytes, {18, 36}).isEmpty());
    EXPECT_TRUE(IconReader::images(bytes, {16, 32, 64, 128, 256, 512, 1024}).isEmpty());

    QTemporaryDir dir;
    QFile file(dir.filePath("icon.icns"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    file.close();
    EXPECT_TRUE(IconReader::read(file.fileName(), {18, 36}, dir.path()).isNull());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, IconReaderHostile,
    ::testing::Values(
        HostileCase{"wrapped_length_28", &wrappedLength28},
        HostileCase{"wrapped_length_44", &wrappedLength44},
        HostileCase{"16_entries_on_one_large_image", [] { return entriesOnOneImage(16); }},
        HostileCase{"32_entries_on_one_large_image", [] { return entriesOnOneImage(32); }},
        HostileCase{"16_large_images", [] { return manyLargeImages(16); }},
        HostileCase{"a_large_png", [] { return png(4096); }},
        HostileCase{"a_png_claiming_a_huge_size",
                    [] {
                        QByteArray bytes = png(16);
                        qToBigEndian(quint32(100000), bytes.data() + 16);
                        return bytes;
                    }},
        HostileCase{"63_images_sharing_a_huge_mask",
                    [] { return imagesSharingAHugeMask(63, 16 * 1024 * 1024 - 4096); }},
        HostileCase{"a_png_inflating_far_beyond_its_rows",
                    [] { return pngInflatingBeyondTheImage(1024, 1LL << 30); }},
        HostileCase{"an_image_of_another_format",
                    [] { return QByteArray("GIF89a\x10\0\x10\0", 10); }}),
    [](const auto& param) { return std::string(param.param.name); });

} // namespace
