// Where the instance lock and socket live.
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include "door/InstanceFolder.h"
#include "outside/PrivateFolder.h"

namespace {

std::string native(const QString& path) {
    return QFile::encodeName(path).toStdString();
}

TEST(InstanceFolder, PrivateFolderIsClosedToOthers) {
    QTemporaryDir parent;
    const std::string folder = PrivateFolder::in(native(parent.path()));
    ASSERT_FALSE(folder.empty());
    struct stat info {};
    ASSERT_EQ(::stat(folder.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0700u);

    // A folder opened up by someone is closed again; a file in its place is refused.
    ::chmod(folder.c_str(), 0777);
    EXPECT_EQ(PrivateFolder::in(native(parent.path())), folder);
    ::stat(folder.c_str(), &info);
    EXPECT_EQ(info.st_mode & 0777, 0700u);
    QTemporaryDir other;
    QFile(other.path() + QStringLiteral("/tavi-ai")).open(QIODevice::WriteOnly);
    EXPECT_TRUE(PrivateFolder::in(native(other.path())).empty());
}

// A socket's name must fit in 108 bytes: a runtime folder too deep for it
// gives way to a folder of the user's own where it fits.
TEST(InstanceFolder, ARuntimeFolderTooDeepGivesWayToOneOfTheUsersOwn) {
    QTemporaryDir parent;
    const QString deep = parent.path() + QLatin1Char('/') + QString(100, QLatin1Char('d'));
    const std::string folder = PrivateFolder::in(native(deep.left(deep.lastIndexOf('/'))));
    ASSERT_FALSE(folder.empty());
    EXPECT_EQ(InstanceFolder::fitting(folder), folder);
    EXPECT_EQ(InstanceFolder::socketPath(folder), folder + "/instance");
    ASSERT_TRUE(QDir().mkpath(deep));
    const std::string fallback = InstanceFolder::fitting(PrivateFolder::in(native(deep)));
    const std::string own = "/tmp/tavi-ai-" + std::to_string(::getuid());
    EXPECT_EQ(fallback, own);
    EXPECT_LT(InstanceFolder::socketPath(fallback).size(), InstanceFolder::kMaxSocketPath);
    struct stat info {};
    ASSERT_EQ(::lstat(own.c_str(), &info), 0);
    EXPECT_TRUE(S_ISDIR(info.st_mode));
    EXPECT_EQ(info.st_mode & 0777, 0700u);
    EXPECT_EQ(info.st_uid, ::getuid());
}

} // namespace
