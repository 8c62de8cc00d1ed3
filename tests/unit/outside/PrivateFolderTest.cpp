// The program's private folders: taken only as real folders of the user's,
// closed to everyone else, checked on the open descriptor; and cleared of
// what the program made there without following a link.
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <functional>
#include <iostream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "outside/PrivateFolder.h"

namespace {

// The user that owns what "someone else" plants (nobody).
constexpr uid_t kOther = 65534;

class PrivateFolderTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }

    std::string path(const QString& name) const {
        return QFile::encodeName(dir.filePath(name)).toStdString();
    }

    static void touch(const std::string& path) {
        const int fd = ::creat(path.c_str(), 0600);
        ASSERT_GE(fd, 0) << path;
        ::close(fd);
    }

    static struct stat lstatOf(const std::string& path) {
        struct stat info {};
        EXPECT_EQ(::lstat(path.c_str(), &info), 0) << path;
        return info;
    }

    QTemporaryDir dir;
};

TEST_F(PrivateFolderTest, AMissingFolderIsMadeTheUsersAlone) {
    const std::string folder = path("made");
    EXPECT_EQ(PrivateFolder::own(folder), folder);
    const struct stat info = lstatOf(folder);
    EXPECT_TRUE(S_ISDIR(info.st_mode));
    EXPECT_EQ(info.st_mode & 0777, 0700u);
    EXPECT_EQ(info.st_uid, ::geteuid());
}

// What someone may have put where the folder belongs: each is refused and
// left as it was.
TEST_F(PrivateFolderTest, WhatStandsInItsPlaceIsRefusedAndLeftAlone) {
    struct Case {
        const char* name;
        bool needsRoot;
        std::function<void(const std::string& place, const std::string& victim)> plant;
    };
    const Case cases[] = {
        {"a link to a folder of the user's", false,
         [](const std::string& place, const std::string& victim) {
             ASSERT_EQ(::symlink(victim.c_str(), place.c_str()), 0);
         }},
        {"a file", false,
         [](const std::string& place, const std::string&) {
             const int fd = ::creat(place.c_str(), 0600);
             ASSERT_GE(fd, 0);
             ::close(fd);
         }},
        {"another user's folder open to all", true,
         [](const std::string& place, const std::string&) {
             ASSERT_EQ(::mkdir(place.c_str(), 0777), 0);
             ASSERT_EQ(::chmod(place.c_str(), 0777), 0);
             ASSERT_EQ(::chown(place.c_str(), kOther, kOther), 0);
         }},
        {"another user's folder closed to all", true,
         [](const std::string& place, const std::string&) {
             ASSERT_EQ(::mkdir(place.c_str(), 0700), 0);
             ASSERT_EQ(::chown(place.c_str(), kOther, kOther), 0);
         }},
    };
    int n = 0;
    for (const Case& planted : cases) {
        SCOPED_TRACE(planted.name);
        if (planted.needsRoot && ::geteuid() != 0) {
            std::cout << "skipped (needs root to plant another user's folder): " << planted.name
                      << '\n';
            continue;
        }
        const std::string victim = path(QStringLiteral("victim%1").arg(++n));
        ASSERT_EQ(::mkdir(victim.c_str(), 0755), 0);
        ASSERT_EQ(::chmod(victim.c_str(), 0755), 0);
        const std::string place = path(QStringLiteral("place%1").arg(n));
        planted.plant(place, victim);
        const struct stat before = lstatOf(place);

        EXPECT_EQ(PrivateFolder::own(place), std::string());
        EXPECT_EQ(PrivateFolder::open(place), -1);
        const struct stat after = lstatOf(place);
        EXPECT_EQ(after.st_mode, before.st_mode);
        EXPECT_EQ(after.st_uid, before.st_uid);
        EXPECT_EQ(lstatOf(victim).st_mode & 0777, 0755u) << "the folder led to is not changed";
    }
}

// A parent where others may rename entries (written by all, no sticky bit)
// could have the folder swapped after its check; one with the sticky bit,
// such as /tmp, cannot.
TEST_F(PrivateFolderTest, OnlyAParentWhoseEntriesNobodyElseCanSwapIsUsed) {
    const std::string open = path("open");
    ASSERT_EQ(::mkdir(open.c_str(), 0777), 0);
    ASSERT_EQ(::chmod(open.c_str(), 0777), 0);
    EXPECT_EQ(PrivateFolder::own(open + "/mine"), std::string());
    EXPECT_NE(::access((open + "/mine").c_str(), F_OK), 0) << "nothing is made there";

    ASSERT_EQ(::chmod(open.c_str(), 01777), 0);
    EXPECT_EQ(PrivateFolder::own(open + "/mine"), open + "/mine");
}

// The clean-up of what the program made: its folders and links go, a link
// is removed as a link (what it leads to stays whole), and anything it did
// not make stays, with the folder that holds it.
TEST_F(PrivateFolderTest, RemovingWhatWasMadeFollowsNoLink) {
    const std::string victim = path("victim");
    ASSERT_EQ(::mkdir(victim.c_str(), 0755), 0);
    ASSERT_EQ(::mkdir((victim + "/123").c_str(), 0755), 0);
    touch(victim + "/123/file");

    const std::string run = path("run");
    ASSERT_EQ(::mkdir(run.c_str(), 0700), 0);
    ASSERT_EQ(::mkdir((run + "/a").c_str(), 0700), 0);
    ASSERT_EQ(::symlink(victim.c_str(), (run + "/a/to victim").c_str()), 0);
    ASSERT_EQ(::symlink((victim + "/123").c_str(), (run + "/a/to 123").c_str()), 0);
    ASSERT_EQ(::mkdir((run + "/b").c_str(), 0700), 0);
    touch(run + "/b/not ours");

    const int parent = ::open(QFile::encodeName(dir.path()).constData(), O_RDONLY | O_DIRECTORY);
    ASSERT_GE(parent, 0);
    PrivateFolder::removeMade(parent, "run");
    const std::string linked = path("linked");
    ASSERT_EQ(::symlink(victim.c_str(), linked.c_str()), 0);
    PrivateFolder::removeMade(parent, "linked");
    ::close(parent);

    EXPECT_NE(::access((run + "/a").c_str(), F_OK), 0) << "the folder of links is gone";
    EXPECT_EQ(::access((run + "/b/not ours").c_str(), F_OK), 0) << "a file it did not make stays";
    EXPECT_NE(::access(linked.c_str(), F_OK), 0);
    EXPECT_EQ(::access((victim + "/123/file").c_str(), F_OK), 0) << "nothing linked to is removed";
    EXPECT_EQ(lstatOf(victim).st_mode & 0777, 0755u);
}

} // namespace
