// Icon files from bundles: read only as regular files of an icon's size
// inside the bundle, and an .icns only when its table holds, before any
// image decoder sees it.
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "mock/HostileIcons.h"
#include "outside/IconFile.h"

namespace {

// Views the bytes without copying them, so the view holds only while bytes lives unchanged.
std::string_view view(const QByteArray& bytes) {
    return {bytes.constData(), static_cast<std::size_t>(bytes.size())};
}

// One .icns and the number of blocks expected from it, or -1 when the table must be refused.
struct TableCase {
    const char* name;
    QByteArray bytes;
    int blocks; // -1: refused
};

// gtest finds PrintTo by argument lookup and prints a case by its name instead of dumping its
// bytes.
void PrintTo(const TableCase& c, std::ostream* os) {
    *os << c.name;
}

// Overwrites bytes 4 to 7, the big-endian file length that follows the four-byte "icns" tag. For
// example, length 9 writes 00 00 00 09. The input must hold at least this eight-byte header.
QByteArray withLength(QByteArray bytes, quint32 length) {
    bytes[4] = char(length >> 24);
    bytes[5] = char(length >> 16);
    bytes[6] = char(length >> 8);
    bytes[7] = char(length);
    return bytes;
}

class IcnsTable : public ::testing::TestWithParam<TableCase> {};

// A refused table gives nullopt. An accepted one gives blocks that each lie wholly within the
// bytes and carry a four-character type.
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

// Builds count equal one-byte "ic07" blocks, so the cases can reach kMaxBlocks exactly and then
// one past it.
QList<QByteArray> blocksOf(int count) {
    QList<QByteArray> list;
    for (int i = 0; i < count; ++i)
        list.append(block("ic07", "x"));
    return list;
}

// The last argument names each instance after its case. gtest takes only letters, digits and
// underscores there, hence the underscored case names. In data_beyond_the_files_length_is_ignored,
// the junk past the declared length is not read as a block, so one block is still found.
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

// png(48) declares a 48 by 48 image. Its first 20 bytes hold the 8-byte signature, the IHDR length
// and type, and the width, but not the height at bytes 20 to 23, so the cut copy is refused.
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
    // A 1024-pixel image passes as well as a 48-pixel one, since the limit follows the rows the
    // header declares rather than a fixed size.
    EXPECT_TRUE(IconFile::pngEssentials(view(png(48))).has_value());
    EXPECT_TRUE(IconFile::pngEssentials(view(png(1024))).has_value());
    const QByteArray beyond = pngInflatingBeyondTheImage(64, 1024 * 1024).mid(16);
    // isPng is asserted first, so the refusal below must come from measuring the data and not from
    // a bad signature.
    ASSERT_TRUE(IconFile::isPng(view(beyond)));
    EXPECT_FALSE(IconFile::pngEssentials(view(beyond)).has_value());
    // No header, or a cut one.
    EXPECT_FALSE(IconFile::pngEssentials(view(png(48).left(30))).has_value());
    EXPECT_FALSE(IconFile::pngEssentials(view(ordinaryIcns())).has_value());
}

// A plain 16-pixel image in its three parts: the signature with the
// header, the image data, the end.
const QByteArray kPlain = png(16);
// The head is 33 bytes: the 8-byte signature plus the IHDR chunk of 4 length, 4 type, 13 data and
// 4 check bytes. The end is the 12-byte IEND chunk, with zero length, its type and its check.
const QByteArray kHead = kPlain.left(33);
const QByteArray kData = kPlain.mid(33, kPlain.size() - 33 - 12);
const QByteArray kEnd = kPlain.right(12);

// qCompress puts the uncompressed size in four big-endian bytes before the zlib stream. Dropping
// them leaves the bare stream that PNG chunks hold.
QByteArray zlib(const QByteArray& bytes) {
    return qCompress(bytes).mid(4); // without qCompress's own length
}

// The result is exactly bytes long: "Comment" is 7 bytes, the separator 1, and the rest is filled
// with 'a'. So text(100) is 100 bytes. bytes must be at least 8.
QByteArray text(qint64 bytes) {
    return QByteArray("Comment") + '\0' + QByteArray(bytes - 8, 'a');
}

// The iCCP body holds the profile name, its zero terminator, a zero compression-method byte, then
// the zlib stream of inflated.
QByteArray profile(const QByteArray& inflated) {
    return pngChunk("iCCP", QByteArray("ICC Profile") + '\0' + '\0' + zlib(inflated));
}

// XOR with 0x55 always changes the last byte, which belongs to the chunk's check, so the check no
// longer matches the contents.
QByteArray withBadCheck(QByteArray chunk) {
    chunk[chunk.size() - 1] = char(chunk.at(chunk.size() - 1) ^ 0x55);
    return chunk;
}

// The same zlib stream of the rows cut in two data chunks.
QByteArray dataInTwo() {
    // kData is one IDAT chunk. Its stream lies between the 8 bytes of length and type and the
    // final 4 check bytes, and it is split after its tenth byte.
    const QByteArray stream = kData.mid(8, kData.size() - 12);
    return pngChunk("IDAT", stream.left(10)) + pngChunk("IDAT", stream.mid(10));
}

const QByteArray kTransparency = pngChunk("tRNS", QByteArray("\0\x10\0\x20\0\x30", 6));
const QByteArray kGamma = pngChunk("gAMA", QByteArray("\0\0\xb1\x8f", 4));
const QByteArray kStandardColours = pngChunk("sRGB", QByteArray(1, '\0'));
const QByteArray kChromaticities = pngChunk("cHRM", QByteArray(32, '\1'));
const QByteArray kDensity = pngChunk("pHYs", QByteArray("\0\0\x16\x25\0\0\x16\x25\1", 9));
const QByteArray kOffset = pngChunk("oFFs", QByteArray(9, '\0'));
const QByteArray kProfile = profile(QByteArray(3144, 'p'));

// kept is the output expected. Since an empty value marks a refusal, no case can expect an empty
// output.
struct ReduceCase {
    const char* name;
    QByteArray bytes;
    QByteArray kept; // empty: refused
};

void PrintTo(const ReduceCase& c, std::ostream* os) {
    *os << c.name;
}

class PngEssentials : public ::testing::TestWithParam<ReduceCase> {};

// After matching the expected bytes, the output is reduced a second time and must come back the
// same.
TEST_P(PngEssentials, KeepsWhatThePictureNeeds) {
    const ReduceCase& c = GetParam();
    const std::optional<std::string> kept = IconFile::pngEssentials(view(c.bytes));
    if (c.kept.isEmpty()) {
        EXPECT_FALSE(kept.has_value());
        return;
    }
    ASSERT_TRUE(kept.has_value());
    EXPECT_TRUE(*kept == view(c.kept)) << kept->size() << " bytes kept, not " << c.kept.size();
    EXPECT_TRUE(IconFile::pngEssentials(*kept) == kept) << "what is kept keeps whole";
}

// Every kept kind of extra chunk is placed before the data, so the case checks that they pass
// through in this order.
const QByteArray kIcon = kHead + kTransparency + kGamma + kStandardColours + kChromaticities +
                         kProfile + kDensity + kOffset + kData + kEnd;

// Per these cases, text, private and other metadata chunks are dropped. So are repeats of a kind,
// chunks of a wrong length, profiles without a whole stream or inflating past kMaxPngProfile, and
// anything after the stream or after IEND. A cut after the data keeps the head and data. A cut
// before the data, an unknown critical chunk or a second header refuses the whole file.
INSTANTIATE_TEST_SUITE_P(
    Cases, PngEssentials,
    ::testing::Values(
        ReduceCase{"plain", kPlain, kPlain},
        ReduceCase{"picture_colour_and_density_chunks_kept", kIcon, kIcon},
        ReduceCase{"data_in_several_chunks", kHead + dataInTwo() + kEnd,
                   kHead + dataInTwo() + kEnd},
        ReduceCase{"palette_kept", kHead + pngChunk("PLTE", QByteArray(768, 'c')) + kData + kEnd,
                   kHead + pngChunk("PLTE", QByteArray(768, 'c')) + kData + kEnd},
        ReduceCase{"large_text", kHead + pngChunk("tEXt", text(1 << 20)) + kData + kEnd, kPlain},
        ReduceCase{"compressed_text",
                   kHead + pngChunk("zTXt", QByteArray("Comment\0\0", 9) + zlib(text(4096))) +
                       kData + kEnd,
                   kPlain},
        ReduceCase{"international_text",
                   kHead +
                       pngChunk("iTXt", QByteArray("XML:com.adobe.xmp\0\0\0\0\0", 22) +
                                            text(100000)) +
                       kData + kEnd,
                   kPlain},
        ReduceCase{"text_after_the_data", pngWith(kPlain, {}, {pngChunk("tEXt", text(5000))}),
                   kPlain},
        ReduceCase{"private_and_other_metadata",
                   kHead + pngChunk("prVt", QByteArray(70000, 'x')) +
                       pngChunk("bKGD", QByteArray(6, '\0')) +
                       pngChunk("eXIf", QByteArray("MM\0*\0\0\0\x08\0\0", 10)) +
                       pngChunk("tIME", QByteArray(7, '\1')) + kData + kEnd,
                   kPlain},
        ReduceCase{"only_the_first_of_a_kind",
                   kHead + kGamma + pngChunk("gAMA", QByteArray("\0\1\0\0", 4)) + kData + kEnd,
                   kHead + kGamma + kData + kEnd},
        ReduceCase{"too_long_for_its_kind",
                   kHead + pngChunk("gAMA", QByteArray(5, '\1')) +
                       pngChunk("tRNS", QByteArray(257, '\xff')) +
                       pngChunk("PLTE", QByteArray(771, 'c')) + kData + kEnd,
                   kPlain},
        ReduceCase{"profile_inflating_beyond_the_cap",
                   kHead + profile(QByteArray(IconFile::kMaxPngProfile + 1, '\0')) + kData + kEnd,
                   kPlain},
        ReduceCase{"profile_as_large_as_allowed",
                   kHead + profile(QByteArray(IconFile::kMaxPngProfile, '\0')) + kData + kEnd,
                   kHead + profile(QByteArray(IconFile::kMaxPngProfile, '\0')) + kData + kEnd},
        ReduceCase{"profile_without_a_name_or_stream",
                   kHead + pngChunk("iCCP", QByteArray(100, 'n')) + kData + kEnd, kPlain},
        ReduceCase{"profile_cut_short",
                   kHead + pngChunk("iCCP", QByteArray("P\0\0", 3) + zlib("abcdef").left(5)) +
                       kData + kEnd,
                   kPlain},
        ReduceCase{"bad_check_of_a_text_chunk",
                   kHead + withBadCheck(pngChunk("tEXt", text(100))) + kData + kEnd, kPlain},
        // The decoder checks the chunks it is handed; a bad one stays bad.
        ReduceCase{"bad_check_of_a_kept_chunk_kept_as_it_is",
                   kHead + withBadCheck(kGamma) + withBadCheck(kData) + kEnd,
                   kHead + withBadCheck(kGamma) + withBadCheck(kData) + kEnd},
        ReduceCase{"data_after_the_stream_end",
                   kHead + kData + pngChunk("IDAT", QByteArray(100000, 'z')) + kEnd, kPlain},
        ReduceCase{"anything_after_the_end_chunk",
                   kPlain + pngChunk("tEXt", text(100)) + QByteArray(5000, 'x'), kPlain},
        ReduceCase{"cut_after_the_data", kHead + kData + kEnd.left(10), kHead + kData},
        ReduceCase{"chunk_past_the_end_after_the_data",
                   kHead + kData + pngChunk("tEXt", text(100)).left(50), kHead + kData},
        ReduceCase{"chunk_past_the_end_before_the_data",
                   kHead + pngChunk("tEXt", text(100)).left(50), {}},
        ReduceCase{"data_chunk_past_the_end", kHead + kData.left(kData.size() - 5), {}},
        ReduceCase{"unknown_critical_chunk", kHead + pngChunk("ABCD", "x") + kData + kEnd, {}},
        ReduceCase{"second_header", kHead + kPlain.mid(8, 25) + kData + kEnd, {}},
        ReduceCase{"endless_empty_data_chunks",
                   [] {
                       // Ten thousand IDAT chunks with no bytes, each well formed alone, come
                       // before the real data, and the file is refused.
                       QByteArray empty;
                       for (int i = 0; i < 10000; ++i)
                           empty += pngChunk("IDAT", {});
                       return kHead + empty + kData + kEnd;
                   }(),
                   {}},
        ReduceCase{"data_beyond_the_rows", pngInflatingBeyondTheImage(16, 4096).mid(16), {}}),
    [](const auto& param) { return std::string(param.param.name); });

// Each test gets App.app/Contents/Resources in a temporary directory. read() passes the bundle
// root as the folder that files must stay inside.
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
    // inside.icns links to ai.icns within the bundle. The relative link climbs Resources, Contents
    // and App.app to reach outside.icns, and dangling.icns points at nothing.
    ASSERT_TRUE(QFile::link(resource("ai.icns"), resource("inside.icns")));
    ASSERT_TRUE(QFile::link(dir.filePath("outside.icns"), resource("out.icns")));
    ASSERT_TRUE(QFile::link("../../../outside.icns", resource("relative.icns")));
    ASSERT_TRUE(QFile::link(dir.filePath("nothing"), resource("dangling.icns")));
    ASSERT_EQ(::mkfifo(QFile::encodeName(resource("fifo.icns")).constData(), 0600), 0);
    ASSERT_TRUE(QDir().mkpath(resource("folder.icns")));
    // A sparse file of an icon's size and a byte more: no disk is spent.
    write(resource("large.icns"), {});
    // truncate grows the empty file to one byte over kMaxFileSize, leaving a hole.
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
        // bytes still holds the earlier read when a refused read starts, and each refusal must
        // leave it empty.
        EXPECT_TRUE(bytes.empty()) << refused;
    }
    // Without a folder to keep to, any regular file is read.
    EXPECT_TRUE(IconFile::read(bytesOf(dir.filePath("outside.icns")), {}, bytes));
}

} // namespace
