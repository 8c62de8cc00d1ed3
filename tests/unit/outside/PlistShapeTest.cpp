#include <QByteArray>
#include <QList>
#include <QVariantMap>

#include <gtest/gtest.h>

#include <string_view>

#include "mock/HostilePlists.h"
#include "mock/PlistFiles.h"
#include "outside/InfoPlist.h"
#include "outside/PlistShape.h"

using namespace HostilePlists;

namespace {

std::string_view view(const QByteArray& bytes) {
    return {bytes.constData(), static_cast<size_t>(bytes.size())};
}

bool acceptable(const QByteArray& bytes) {
    return PlistShape::isAcceptable(view(bytes));
}

// An Info.plist as a bundle has it, nested a few levels.
QVariantMap ordinaryInfo() {
    const QVariantMap type{{"CFBundleTypeExtensions", QVariantList{"ai", "ait"}},
                           {"CFBundleTypeName", "Adobe Illustrator Document"},
                           {"LSItemContentTypes", QVariantList{"com.adobe.illustrator.ai-image"}}};
    return {{"CFBundleVersion", "28.0.0"},
            {"CFBundleExecutable", "Adobe Illustrator"},
            {"CFBundleDocumentTypes", QVariantList{type, type, type}},
            {"LSRequiresNativeExecution", true},
            {"Count", 3},
            {"Icon", QByteArray("\x00\x01\x02", 3)}};
}

QVariant nested(int levels) {
    QVariant value = QStringLiteral("end");
    for (int i = 0; i < levels; ++i)
        value = QVariantList{value};
    return value;
}

TEST(PlistShape, OrdinaryListsInBothFormsPass) {
    for (const QByteArray& bytes :
         {PlistFiles::toXml(ordinaryInfo()), PlistFiles::toBinary(ordinaryInfo())}) {
        EXPECT_TRUE(acceptable(bytes));
        const InfoPlist list = InfoPlist::fromBytes(view(bytes));
        ASSERT_TRUE(list.isDictionary());
        EXPECT_EQ(list.string("CFBundleVersion"), "28.0.0");
    }
    EXPECT_TRUE(PlistShape::isBinary("bplist00"));
    EXPECT_FALSE(PlistShape::isBinary("bplist0"));
    EXPECT_FALSE(PlistShape::isBinary("<?xml"));
}

TEST(PlistShape, NestingUpToTheLimitPassesAndOneMoreLevelIsRefused) {
    const int limit = PlistShape::kMaxDepth;
    for (bool binary : {false, true}) {
        SCOPED_TRACE(binary ? "binary" : "XML");
        const auto form = [&](int levels) {
            const QVariantMap info{{"Deep", nested(levels - 1)}}; // the dictionary is a level
            return binary ? PlistFiles::toBinary(info) : PlistFiles::toXml(info);
        };
        EXPECT_TRUE(acceptable(form(limit)));
        EXPECT_FALSE(acceptable(form(limit + 1)));
    }
}

TEST(PlistShape, CraftedListsAndExpansionAreRefused) {
    // Every crafted content of the readers' table is refused here, before
    // the library parses it.
    QList<QByteArray> crafted{sharedBinary("25.0.0", 25)};
    for (const InfoPlistCase& hostile : infoPlistCases()) {
        if (hostile.special == InfoPlistCase::File)
            crafted.append(hostile.contents);
    }
    ASSERT_GT(crafted.size(), 1);
    for (const QByteArray& bytes : crafted) {
        EXPECT_FALSE(acceptable(bytes));
        EXPECT_FALSE(InfoPlist::fromBytes(view(bytes)).isValid());
    }
    // Up to the limit of values, counted as the library would build them.
    EXPECT_TRUE(acceptable(sharedBinary("25.0.0", 14)));
    EXPECT_FALSE(acceptable(sharedBinary("25.0.0", 15)));
    QByteArray flat = "<plist><array>";
    for (std::uint64_t i = 0; i < PlistShape::kMaxValues; ++i)
        flat += "<true/>";
    EXPECT_FALSE(acceptable(flat + "</array></plist>"));
    EXPECT_TRUE(acceptable(flat.left(flat.size() - 7 * 2) + "</array></plist>"));
    // Shared values below the limits are fine: a list may use a string twice.
    EXPECT_TRUE(acceptable(sharedBinary("25.0.0", 10)));
    EXPECT_EQ(InfoPlist::fromBytes(view(sharedBinary("25.0.0", 10))).string("CFBundleVersion"),
              "25.0.0");
}

TEST(PlistShape, DictionaryKeysMustBeStringsWithoutZeroCharacters) {
    EXPECT_FALSE(acceptable(
        binary({dictionary({1}, {2}), asciiString(QByteArray("a\0b", 3)), asciiString("x")})));
    // A key that is an array, and a key that is the dictionary itself.
    EXPECT_FALSE(acceptable(binary({dictionary({1}, {2}), array({}), asciiString("x")})));
    EXPECT_FALSE(acceptable(binary({dictionary({0}, {1}), asciiString("x")})));
    // Zero characters in values are no danger: their readers take a length.
    const QByteArray zeroValue =
        binary({dictionary({1}, {2}), asciiString("CFBundleVersion"),
                utf16String(QStringLiteral("25") + QChar(0) + QStringLiteral("0"))});
    EXPECT_TRUE(acceptable(zeroValue));
    EXPECT_EQ(InfoPlist::fromBytes(view(zeroValue)).string("CFBundleVersion"), std::string("25\0"
                                                                                           "0",
                                                                                           4));
    EXPECT_FALSE(acceptable(
        QByteArrayLiteral("<plist><dict><key>a\0b</key><string>x</string></dict></plist>")));
}

TEST(PlistShape, CyclesAndBrokenTablesAreRefused) {
    // An array inside itself, directly and through another.
    EXPECT_FALSE(acceptable(binary({array({0})})));
    EXPECT_FALSE(acceptable(binary({array({1}), array({0})})));
    // A reference past the last object.
    EXPECT_FALSE(acceptable(binary({array({5}), asciiString("x")})));

    const QByteArray good = binary({array({1}), asciiString("x")});
    ASSERT_TRUE(acceptable(good));
    const auto patched = [&](qsizetype at, char byte) {
        QByteArray bytes = good;
        bytes[at] = byte;
        return bytes;
    };
    const qsizetype trailer = good.size() - 32;
    EXPECT_FALSE(acceptable(patched(trailer + 6, 0)));           // offset size 0
    EXPECT_FALSE(acceptable(patched(trailer + 7, 9)));           // reference size 9
    EXPECT_FALSE(acceptable(patched(trailer + 23, 2)));          // top object past the end
    EXPECT_FALSE(acceptable(patched(trailer + 31, char(0xFF)))); // table past the end
    EXPECT_FALSE(acceptable(patched(8, char(0xAF))));            // length marker missing
    EXPECT_FALSE(acceptable(good.left(good.size() - 1)));        // trailer cut short
    EXPECT_FALSE(acceptable("bplist00"));
    // An array claiming more references than the file holds.
    EXPECT_FALSE(acceptable(binary({QByteArray("\xAF\x13\x7F\xFF\xFF\xFF\xFF\xFF\xFF\xFF", 10)})));
}

TEST(PlistShape, XmlIsReadAsTheLibraryReadsIt) {
    const auto deep = [](int levels, const QByteArray& between) {
        QByteArray bytes = "<plist>" + between;
        for (int i = 0; i < levels; ++i)
            bytes += "<array>";
        for (int i = 0; i < levels; ++i)
            bytes += "</array>";
        return bytes + "</plist>";
    };
    const int over = PlistShape::kMaxDepth + 2;
    EXPECT_TRUE(acceptable(deep(PlistShape::kMaxDepth, "")));
    EXPECT_FALSE(acceptable(deep(over, "")));
    // Closing tags inside comments, character data, processing instructions
    // or the document type close nothing.
    for (const char* text : {"<!-- </array></array></array> -->", "<![CDATA[</array></array>]]>",
                             "<?pi </array></array> ?>", "<!DOCTYPE plist [ </array></array> ]>"}) {
        const QByteArray hidden(text);
        SCOPED_TRACE(text);
        QByteArray bytes = hidden;
        for (int i = 0; i < 3; ++i)
            bytes = bytes + bytes;
        EXPECT_FALSE(acceptable(deep(over, bytes)));
        EXPECT_TRUE(acceptable(deep(2, hidden)));
    }
    // Empty elements add no level.
    QByteArray flat = "<plist><array>";
    for (int i = 0; i < 1000; ++i)
        flat += "<array/><dict/><true/>";
    EXPECT_TRUE(acceptable(flat + "</array></plist>"));
    // What the reading does not understand is refused.
    for (const char* broken : {"<plist><dict></plist", "<plist><!-- open", "<plist><!ENTITY x>",
                               "<plist><a<b></plist>", "<plist></dict></dict><dict>"}) {
        SCOPED_TRACE(broken);
        EXPECT_FALSE(acceptable(QByteArray(broken)));
    }
}

} // namespace
