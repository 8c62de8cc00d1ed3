/*
 * Tests InfoPlist, which reads a property list from a file or from bytes, XML or binary, and
 * answers lookups on a dictionary root. Each test writes its list into a temporary directory and
 * reads it back with fromFile. Lookups go through string() for string values and value() for any
 * node, and forEachEntry walks the entries. The cases cover a root that is no dictionary, broken
 * lists, files that are not regular or are over kMaxFileSize, a key held twice (checked against
 * PropertyList as well), a file that changed between reads, and moving an InfoPlist.
 */
#include <QFile>
#include <QTemporaryDir>
#include <QVariantMap>

#include <gtest/gtest.h>

#include <string>
#include <sys/stat.h>
#include <utility>
#include <vector>

#include "catalogue/PropertyList.h"
#include "mock/HostilePlists.h"
#include "mock/PlistFiles.h"
#include "outside/InfoPlist.h"

namespace {

class InfoPlistTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }

    // WriteOnly truncates any earlier contents. The QFile closes on return, so the bytes are in
    // the file before the path is used.
    std::string write(const char* name, const QByteArray& bytes) const {
        QFile file(dir.filePath(QString::fromUtf8(name)));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return QFile::encodeName(file.fileName()).toStdString();
    }

    QTemporaryDir dir;
};

TEST_F(InfoPlistTest, KeysAreLookedUpOneByOne) {
    const QVariantMap info{{"CFBundleVersion", "25.3.1"},
                           {"CFBundleExecutable", "Adobe Illustrator"},
                           {"List", QVariantList{"a", "b"}},
                           {"Number", 7}};
    // The same map is written as XML and as binary, so every check runs against both forms.
    for (const QByteArray& bytes : {PlistFiles::toXml(info), PlistFiles::toBinary(info)}) {
        const InfoPlist list = InfoPlist::fromFile(write("Info.plist", bytes));
        ASSERT_TRUE(list.isValid());
        ASSERT_TRUE(list.isDictionary());
        EXPECT_EQ(list.string("CFBundleVersion"), "25.3.1");
        EXPECT_EQ(list.string("CFBundleExecutable"), "Adobe Illustrator");
        // A value that is no string, such as the array or the integer, gives nullopt just as a
        // missing key does.
        EXPECT_EQ(list.string("List"), std::nullopt);
        EXPECT_EQ(list.string("Number"), std::nullopt);
        EXPECT_EQ(list.string("Missing"), std::nullopt);
        EXPECT_NE(list.value("List"), nullptr);
        EXPECT_EQ(list.value("Missing"), nullptr);

        std::vector<std::string> keys;
        InfoPlist::forEachEntry(list.root(), [&](const std::string& key, plist_t value) {
            keys.push_back(key);
            EXPECT_NE(value, nullptr);
        });
        // The walk visits each of the dictionary's four keys once.
        EXPECT_EQ(keys.size(), 4u);
    }
}

TEST_F(InfoPlistTest, WhatIsNoDictionaryHasNoKeys) {
    const InfoPlist array =
        InfoPlist::fromFile(write("array.plist", PlistFiles::toXml(QVariantList{"x"})));
    EXPECT_TRUE(array.isValid());
    EXPECT_FALSE(array.isDictionary());
    EXPECT_EQ(array.value("CFBundleVersion"), nullptr);
    // The cases are an empty file, text that is no list, and XML cut before its closing tags. Each
    // is invalid, and a lookup in it gives nullopt.
    for (const char* bytes : {"", "not a list", "<plist><dict>"}) {
        SCOPED_TRACE(bytes);
        const InfoPlist broken = InfoPlist::fromFile(write("broken", bytes));
        EXPECT_FALSE(broken.isValid());
        EXPECT_EQ(broken.string("CFBundleVersion"), std::nullopt);
    }
}

TEST_F(InfoPlistTest, OnlyRegularFilesWithinTheCapAreRead) {
    const std::string pipe = QFile::encodeName(dir.filePath("pipe")).toStdString();
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    // zero links to /dev/zero, a device that reads without end, which must be refused as no
    // regular file.
    ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), dir.filePath("zero")));
    QByteArray large = PlistFiles::toXml(QVariantMap{{"CFBundleVersion", "1"}});
    // kMaxFileSize spaces before <dict> keep the XML well formed, so only the file's size can
    // refuse it.
    large.insert(large.indexOf("<dict>"), QByteArray(InfoPlist::kMaxFileSize, ' '));
    const std::string paths[] = {pipe, QFile::encodeName(dir.filePath("zero")).toStdString(),
                                 write("large", large),
                                 QFile::encodeName(dir.filePath("missing")).toStdString()};
    for (const std::string& path : paths) {
        SCOPED_TRACE(path);
        EXPECT_FALSE(InfoPlist::fromFile(path).isValid());
    }
}

TEST_F(InfoPlistTest, AKeyHeldTwiceGivesItsFirstValueToEveryReader) {
    using namespace HostilePlists;
    // The dictionary refers twice to the key CFBundleExecutable, with the values first and second.
    // Both InfoPlist and PropertyList must answer first, and PropertyList keeps one entry.
    const QByteArray bytes = binary({dictionary({1, 1}, {2, 3}), asciiString("CFBundleExecutable"),
                                     asciiString("first"), asciiString("second")});
    const std::string file = write("Info.plist", bytes);
    EXPECT_EQ(InfoPlist::fromFile(file).string("CFBundleExecutable"), "first");
    const QVariant read = PropertyList::readFile(QString::fromStdString(file));
    EXPECT_EQ(PropertyList::stringValue(read, "CFBundleExecutable"), "first");
    EXPECT_EQ(read.toMap().size(), 1);
}

// A run reads a bundle's Info.plist once; a file that has changed since,
// or another file put in its place, is read anew.
TEST_F(InfoPlistTest, AFileThatChangedIsReadAnew) {
    const auto version = [](const char* text) {
        return PlistFiles::toXml(QVariantMap{{"CFBundleVersion", text}});
    };
    const std::string file = write("Info.plist", version("25.0.0"));
    EXPECT_EQ(InfoPlist::fromFile(file).string("CFBundleVersion"), "25.0.0");
    EXPECT_EQ(InfoPlist::fromFile(file).string("CFBundleVersion"), "25.0.0");

    write("Info.plist", version("25.10.0"));
    EXPECT_EQ(InfoPlist::fromFile(file).string("CFBundleVersion"), "25.10.0") << "rewritten";

    // other.plist is moved over the removed file, so the path names a new file rather than
    // rewritten contents.
    write("other.plist", version("26.0.0"));
    ASSERT_TRUE(QFile::remove(QString::fromStdString(file)));
    ASSERT_TRUE(QFile::rename(dir.filePath("other.plist"), QString::fromStdString(file)));
    EXPECT_EQ(InfoPlist::fromFile(file).string("CFBundleVersion"), "26.0.0") << "replaced";

    ASSERT_TRUE(QFile::remove(QString::fromStdString(file)));
    // After removal fromFile must give an invalid list, not the one it read before.
    EXPECT_FALSE(InfoPlist::fromFile(file).isValid()) << "removed";
}

TEST_F(InfoPlistTest, MovingHandsOverTheList) {
    InfoPlist first =
        InfoPlist::fromBytes(HostilePlists::binary({HostilePlists::dictionary({1}, {2}),
                                                    HostilePlists::asciiString("CFBundleVersion"),
                                                    HostilePlists::asciiString("9")})
                                 .toStdString());
    ASSERT_TRUE(first.isValid());
    // Moving leaves the source invalid, and move assignment hands the same list back.
    InfoPlist second = std::move(first);
    EXPECT_FALSE(first.isValid()); // NOLINT(bugprone-use-after-move)
    EXPECT_EQ(second.string("CFBundleVersion"), "9");
    first = std::move(second);
    EXPECT_EQ(first.string("CFBundleVersion"), "9");
}

} // namespace
