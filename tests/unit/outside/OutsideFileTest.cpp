/*
 * Tests how OutsideFile reads files from outside the program into a string, within a byte cap.
 * Each test uses a fixture that creates a temporary folder and writes named files into it. The
 * static read call returns a Status. An OutsideFile object opens the file on construction and then
 * reports isOpen, descriptor, status and size, and reads with readAll or readStart. The cases
 * cover regular files, links, /proc files, pipes, devices, folders and missing paths.
 */
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <string>
#include <sys/stat.h>
#include <sys/types.h>

#include "outside/OutsideFile.h"

using Status = OutsideFile::Status;

namespace {

class OutsideFileTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }

    // Encodes the name with QFile::encodeName, so the path is in the same byte form that
    // OutsideFile takes.
    std::string path(const char* name) const {
        return QFile::encodeName(dir.filePath(QString::fromUtf8(name))).toStdString();
    }

    // A failed open is a non-fatal expectation, and the path is still returned. The QFile closes
    // when it goes out of scope, so the bytes are on disk before the caller reads them.
    std::string write(const char* name, const QByteArray& bytes) const {
        QFile file(dir.filePath(QString::fromUtf8(name)));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return path(name);
    }

    QTemporaryDir dir;
};

TEST_F(OutsideFileTest, RegularFilesAreReadWholeWithinTheCap) {
    const std::string file = write("a", QByteArray("one\0two", 7));
    std::string bytes;
    // A cap equal to the size, 7 bytes including the zero byte, is accepted. A cap of 6 is one
    // byte short and gives TooLarge with bytes cleared.
    EXPECT_EQ(OutsideFile::read(file, 7, bytes), Status::Open);
    EXPECT_EQ(bytes, std::string("one\0two", 7));
    EXPECT_EQ(OutsideFile::read(file, 6, bytes), Status::TooLarge);
    EXPECT_TRUE(bytes.empty());

    const std::string empty = write("empty", QByteArray());
    // A cap of zero still opens an empty file.
    EXPECT_EQ(OutsideFile::read(empty, 0, bytes), Status::Open);
    EXPECT_TRUE(bytes.empty());

    // A link to a regular file is followed.
    ASSERT_TRUE(QFile::link(dir.filePath("a"), dir.filePath("link")));
    EXPECT_EQ(OutsideFile::read(path("link"), 100, bytes), Status::Open);
    EXPECT_EQ(bytes.size(), 7u);
}

TEST_F(OutsideFileTest, FilesThatTellNoSizeAreStillCapped) {
    // Files of /proc are regular and tell the size 0.
    std::string bytes;
    // The cap is checked against the bytes actually read, not the reported size of 0. A cap of 10
    // is too small for this file.
    EXPECT_EQ(OutsideFile::read("/proc/self/status", 1 << 20, bytes), Status::Open);
    EXPECT_NE(bytes.find("Name:"), std::string::npos);
    EXPECT_EQ(OutsideFile::read("/proc/self/status", 10, bytes), Status::TooLarge);
}

// The start of a file, however large (or however large it claims to be).
TEST_F(OutsideFileTest, TheStartIsReadWithoutTheRest) {
    const struct {
        std::string path;
        size_t count;
        std::string start;
    } cases[] = {
        {write("long", "#!/bin/sh\necho\n"), 9, "#!/bin/sh"},
        {write("short", "#!"), 256, "#!"},
        {write("empty", ""), 256, ""},
        {"/proc/self/status", 5, "Name:"},
    };
    // Each bytes starts as "old", so an exact match shows that readStart replaces the contents
    // rather than appending. A count above the file's length returns what the file holds.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        OutsideFile file(c.path);
        std::string bytes = "old";
        EXPECT_TRUE(file.readStart(bytes, c.count));
        EXPECT_EQ(bytes, c.start);
        EXPECT_EQ(file.status(), Status::Open);
    }
}

TEST_F(OutsideFileTest, AnythingButARegularFileIsRefusedWithoutWaiting) {
    // Opening a pipe for reading would block until a writer appears, so this case hangs the test
    // if the pipe is not refused first.
    ASSERT_EQ(::mkfifo(path("pipe").c_str(), 0600), 0);
    ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), dir.filePath("zero")));
    ASSERT_TRUE(QFile::link(dir.filePath("pipe"), dir.filePath("pipe link")));
    ASSERT_TRUE(QFile::link(dir.filePath("nowhere"), dir.filePath("dangling")));
    QDir(dir.path()).mkdir(QStringLiteral("folder"));

    const struct {
        std::string path;
        Status status;
    } cases[] = {
        {path("pipe"), Status::NotRegular},   {path("pipe link"), Status::NotRegular},
        {path("zero"), Status::NotRegular},   {"/dev/null", Status::NotRegular},
        {path("folder"), Status::NotRegular}, {path("missing"), Status::Missing},
        {path("dangling"), Status::Missing},  {path("missing/below"), Status::Missing},
    };
    // Each refused path leaves the object closed with descriptor -1. Both readers fail and empty
    // bytes, and the static read gives the same status as the constructor.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        OutsideFile file(c.path);
        EXPECT_FALSE(file.isOpen());
        EXPECT_EQ(file.descriptor(), -1);
        EXPECT_EQ(file.status(), c.status);
        std::string bytes = "old";
        EXPECT_FALSE(file.readAll(bytes, 1 << 20));
        EXPECT_TRUE(bytes.empty());
        bytes = "old";
        EXPECT_FALSE(file.readStart(bytes, 16));
        EXPECT_TRUE(bytes.empty());
        EXPECT_EQ(OutsideFile::read(c.path, 1 << 20, bytes), c.status);
    }
}

TEST_F(OutsideFileTest, AnOpenFileKeepsItsDescriptorAndSize) {
    const std::string file = write("a", "12345");
    OutsideFile opened(file);
    ASSERT_TRUE(opened.isOpen());
    EXPECT_EQ(opened.status(), Status::Open);
    EXPECT_GE(opened.descriptor(), 0);
    // The size comes from the open file; readAll with a cap of exactly 5 then succeeds.
    EXPECT_EQ(opened.size(), 5u);
    std::string bytes;
    EXPECT_TRUE(opened.readAll(bytes, 5));
    EXPECT_EQ(bytes, "12345");
}

} // namespace
