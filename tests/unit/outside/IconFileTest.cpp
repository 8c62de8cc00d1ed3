// Icon files from bundles: read only as regular files of an icon's size
// inside the bundle, and an .icns only when its table holds, before any
// image decoder sees it.
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "mock/HostileIcons.h"
#include "outside/IconFile.h"

namespace {

std::string_view view(const QByteArray& bytes) {
    return {bytes.constData(), static_cast<std::size_t>(bytes.size())};
}

struct TableCase {
    const char* name;
    QByteArray bytes;
    int blocks; // -1: refused
};

void PrintTo(const TableCase& c, std::ostream* os) {
    *os << c.name;
}

QByteArray withLength(QByteArray bytes, quint32 length) {
    bytes[4] = char(length >> 24);
    bytes[5] = char(length >> 16);
    bytes[6] = char(length >> 8);
    bytes[7] = char(length);
    return bytes;
}

class IcnsTable : public ::testing::TestWithParam<TableCase> {};

TEST_P(IcnsTable, BlocksOnlyWhenEveryLengthHolds) {
    const TableCase& c = GetParam();
    const auto blocks = IconFile::icnsBlocks(view(c.bytes));
    if (c.blocks < 0) {
        EXPECT_FALSE(blocks.has_value());
        return;
    }
    ASSERT_TRUE(blocks.has_value());
    EXPECT_EQ(static_cast<int>(blocks->size()), c.blocks);
    for (const IconFile::Block& block : *blocks) {
        EXPECT_LE(block.offset + block.length, static_cast<std::size_t>(c.bytes.size()));
        EXPECT_EQ(block.type.size(), 4u);
    }
}

using namespace HostileIcons;

QList<QByteArray> blocksOf(int count) {
    QList<QByteArray> list;
    for (int i = 0; i < count; ++i)
        list.append(block("ic07", "x"));
    return list;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, IcnsTable,
    ::testing::Values(
        TableCase{"ordinary", ordinaryIcns(), 8}, TableCase{"empty_file_of_blocks", icns({}), 0},
        TableCase{"data_beyond_the_files_length_is_ignored", icns({block("ic07", "x")}) + "junk",
                  1},
        TableCase{"not_icns", QByteArray("icnx\0\0\0\x08", 8), -1},
        TableCase{"shorter_than_a_header", QByteArray("icns\0\0", 6), -1},
        TableCase{"files_length_under_8", withLength(icns({}), 4), -1},
        TableCase{"files_length_beyond_its_end", withLength(icns({}), 9), -1},
        TableCase{"block_length_under_8", icns({block("ic07", "", 4)}), -1},
        TableCase{"block_length_0", icns({block("ic07", "", 0)}), -1},
        TableCase{"block_past_the_end", icns({block("ic07", "abc", 100)}), -1},
        TableCase{"half_a_block_header", icns({QByteArray("ic07")}), -1},
        TableCase{"wrapped_length_28", wrappedLength28(), -1},
        TableCase{"wrapped_length_44", wrappedLength44(), -1},
        TableCase{"table_entries_of_length_0", entriesOnOneImage(16), -1},
        TableCase{"table_not_whole_entries", icns({block("TOC ", "abc")}), -1},
        TableCase{"table_entry_beyond_the_file",
                  icns({block("TOC ", block("ic07", {}, 1000)), block("ic07", "x")}), -1},
        TableCase{"as_many_blocks_as_allowed", icns(blocksOf(IconFile::kMaxBlocks)),
                  int(IconFile::kMaxBlocks)},
        TableCase{"one_block_too_many", icns(blocksOf(IconFile::kMaxBlocks + 1)), -1}),
    [](const auto& param) { return std::string(param.param.name); });

TEST(IconFilePng, SizeFromTheHeader) {
    const QByteArray image = png(48);
    const auto size = IconFile::pngSize(view(image));
    ASSERT_TRUE(size.has_value());
    EXPECT_EQ(size->first, 48u);
    EXPECT_EQ(size->second, 48u);
    EXPECT_FALSE(IconFile::pngSize(view(image.left(20))).has_value());
    EXPECT_FALSE(IconFile::pngSize(view(ordinaryIcns())).has_value());
}

// The image data of a PNG is measured against the rows its header
// declares, inflating no more than those and a little.
TEST(IconFilePng, ImageDataThatGoesOnBeyondTheRowsIsRefused) {
    EXPECT_TRUE(IconFile::pngDataFitsImage(view(png(48))));
    EXPECT_TRUE(IconFile::pngDataFitsImage(view(png(1024))));
    const QByteArray beyond = pngInflatingBeyondTheImage(64, 1024 * 1024).mid(16);
    ASSERT_TRUE(IconFile::isPng(view(beyond)));
    EXPECT_FALSE(IconFile::pngDataFitsImage(view(beyond)));
    // No header, or a cut one.
    EXPECT_FALSE(IconFile::pngDataFitsImage(view(png(48).left(30))));
    EXPECT_FALSE(IconFile::pngDataFitsImage(view(ordinaryIcns())));
}

class IconFileRead : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        ASSERT_TRUE(QDir().mkpath(dir.filePath("App.app/Contents/Resources")));
    }
    std::string bytesOf(const QString& path) const { return QFile::encodeName(path).toStdString(); }
    QString resource(const char* name) const {
        return dir.filePath("App.app/Contents/Resources/") + QLatin1String(name);
    }
    bool read(const char* name, std::string& bytes) const {
        return IconFile::read(bytesOf(resource(name)), bytesOf(dir.filePath("App.app")), bytes);
    }
    static void write(const QString& path, const QByteArray& bytes) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    QTemporaryDir dir;
};

TEST_F(IconFileRead, OnlyRegularFilesOfTheBundleWithinTheCap) {
    const QByteArray icon = ordinaryIcns();
    write(resource("ai.icns"), icon);
    write(dir.filePath("outside.icns"), icon);
    ASSERT_TRUE(QFile::link(resource("ai.icns"), resource("inside.icns")));
    ASSERT_TRUE(QFile::link(dir.filePath("outside.icns"), resource("out.icns")));
    ASSERT_TRUE(QFile::link("../../../outside.icns", resource("relative.icns")));
    ASSERT_TRUE(QFile::link(dir.filePath("nothing"), resource("dangling.icns")));
    ASSERT_EQ(::mkfifo(QFile::encodeName(resource("fifo.icns")).constData(), 0600), 0);
    ASSERT_TRUE(QDir().mkpath(resource("folder.icns")));
    // A sparse file of an icon's size and a byte more: no disk is spent.
    write(resource("large.icns"), {});
    ASSERT_EQ(::truncate(QFile::encodeName(resource("large.icns")).constData(),
                         off_t(IconFile::kMaxFileSize) + 1),
              0);

    std::string bytes;
    EXPECT_TRUE(read("ai.icns", bytes));
    EXPECT_EQ(bytes.size(), static_cast<std::size_t>(icon.size()));
    EXPECT_TRUE(read("inside.icns", bytes)) << "a link inside the bundle is followed";
    for (const char* refused : {"out.icns", "relative.icns", "dangling.icns", "fifo.icns",
                                "folder.icns", "large.icns", "missing.icns"}) {
        EXPECT_FALSE(read(refused, bytes)) << refused;
        EXPECT_TRUE(bytes.empty()) << refused;
    }
    // Without a folder to keep to, any regular file is read.
    EXPECT_TRUE(IconFile::read(bytesOf(dir.filePath("outside.icns")), {}, bytes));
}

} // namespace
