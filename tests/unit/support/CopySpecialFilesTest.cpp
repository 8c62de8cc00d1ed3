// The shared copy reads its files the way every outside file is read: a
// named pipe or a device in place of a file is not copied (and does not
// stall the copy); a regular file keeps its bytes and its permissions.
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <sys/stat.h>

#include "support/Globals.h"

namespace {

TEST(CopySpecialFiles, APipeIsNoFileToCopy) {
    QTemporaryDir dir;
    const QString pipe = dir.filePath("pipe");
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    // No writer ever comes: a copy that waited for one would hang here.
    EXPECT_FALSE(Globals::CopyFileOrFolder(QFileInfo(pipe), QFileInfo(dir.filePath("copy"))));
    EXPECT_FALSE(QFileInfo::exists(dir.filePath("copy")));
}

TEST(CopySpecialFiles, ADeviceIsNoFileToCopy) {
    QTemporaryDir dir;
    EXPECT_FALSE(Globals::CopyFileOrFolder(QFileInfo("/dev/zero"), QFileInfo(dir.filePath("z"))));
    EXPECT_FALSE(QFileInfo::exists(dir.filePath("z")));
}

TEST(CopySpecialFiles, ARegularFileKeepsItsBytesAndPermissions) {
    QTemporaryDir dir;
    QFile source(dir.filePath("source"));
    ASSERT_TRUE(source.open(QIODevice::WriteOnly));
    QByteArray bytes(200 * 1024, '\0');
    for (int i = 0; i < bytes.size(); ++i)
        bytes[i] = char(i * 7);
    source.write(bytes);
    source.close();
    const auto permissions =
        QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup;
    ASSERT_TRUE(source.setPermissions(permissions));
    ASSERT_TRUE(
        Globals::CopyFileOrFolder(QFileInfo(source.fileName()), QFileInfo(dir.filePath("copy"))));
    QFile copy(dir.filePath("copy"));
    ASSERT_TRUE(copy.open(QIODevice::ReadOnly));
    EXPECT_EQ(copy.readAll(), bytes);
    EXPECT_EQ(copy.permissions() & 0x7077, permissions); // the owner's, the group's, the others'
    EXPECT_FALSE(
        Globals::CopyFileOrFolder(QFileInfo(source.fileName()), QFileInfo(dir.filePath("copy"))))
        << "an existing file is not replaced";
}

} // namespace
