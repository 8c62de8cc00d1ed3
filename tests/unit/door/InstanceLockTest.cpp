// The instance lock has one owner at a time: the front door hands it over
// to the application it loads, and only the new owner lets it go.
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "door/InstanceLock.h"

namespace {

TEST(InstanceLock, AHandedOverLockIsLetGoByItsNewOwnerAlone) {
    QTemporaryDir folder;
    const std::string path = QFile::encodeName(folder.path()).toStdString() + "/instance.lock";
    InstanceLock door(path);
    ASSERT_EQ(door.tryLock(), InstanceLock::Attempt::Taken);
    const int descriptor = door.handOver();
    ASSERT_GE(descriptor, 0);
    EXPECT_FALSE(door.isLocked());
    EXPECT_EQ(door.handOver(), -1) << "handed over once";
    door.release(); // as the door's end would: nothing of the lock goes
    EXPECT_TRUE(QFile::exists(QString::fromStdString(path)));
    InstanceLock later(path);
    EXPECT_EQ(later.tryLock(), InstanceLock::Attempt::Held);

    {
        const InstanceLock application = InstanceLock::adopt(descriptor, path);
        EXPECT_TRUE(application.isLocked());
    }
    EXPECT_FALSE(QFile::exists(QString::fromStdString(path))) << "let go by the new owner";
    EXPECT_EQ(later.tryLock(), InstanceLock::Attempt::Taken);
}

// A holder that cannot serve keeps the lock and says so in it.
TEST(InstanceLock, AHolderThatServesNobodySaysSo) {
    QTemporaryDir folder;
    const std::string path = QFile::encodeName(folder.path()).toStdString() + "/instance.lock";
    InstanceLock holder(path);
    ASSERT_EQ(holder.tryLock(), InstanceLock::Attempt::Taken);
    InstanceLock later(path);
    EXPECT_EQ(later.tryLock(), InstanceLock::Attempt::Held);
    EXPECT_FALSE(later.holderServesNobody());
    holder.markServesNobody();
    EXPECT_TRUE(later.holderServesNobody());
    EXPECT_EQ(later.holder(), ::getpid()) << "still names its holder";
    EXPECT_EQ(later.tryLock(), InstanceLock::Attempt::Held) << "and holds it";
}

// What another user (or anyone) put in the lock's place while the folder
// was open to others is never locked nor written: it goes, and the lock is
// made anew, the user's own regular file under that one name.
TEST(InstanceLock, WhatWasPlantedInItsPlaceGivesWayToALockOfTheUsersOwn) {
    const struct {
        const char* what;
        bool needsRoot;
        // Plants at lock, in folder; an open file of it when it can be held.
        std::function<int(const std::string& folder, const std::string& lock)> plant;
    } cases[] = {
        {"another user's file, held", true,
         [](const std::string&, const std::string& lock) {
             const int fd = ::open(lock.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
             EXPECT_EQ(::fchown(fd, 65534, 65534), 0);
             return fd;
         }},
        {"a second name of one of the user's files, held", false,
         [](const std::string& folder, const std::string& lock) {
             const std::string kept = folder + "/kept";
             const int fd = ::open(kept.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
             EXPECT_EQ(::write(fd, "the user's own\n", 15), 15);
             EXPECT_EQ(::link(kept.c_str(), lock.c_str()), 0);
             return fd;
         }},
        {"a link to one of the user's files", false,
         [](const std::string& folder, const std::string& lock) {
             const std::string kept = folder + "/kept";
             const int fd = ::open(kept.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
             EXPECT_EQ(::write(fd, "the user's own\n", 15), 15);
             EXPECT_EQ(::symlink(kept.c_str(), lock.c_str()), 0);
             return fd;
         }},
        {"a named pipe", false,
         [](const std::string&, const std::string& lock) {
             EXPECT_EQ(::mkfifo(lock.c_str(), 0600), 0);
             return ::open(lock.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.needsRoot && ::geteuid() != 0)
            continue; // only root can give a file to another user
        QTemporaryDir dir;
        const std::string folder = QFile::encodeName(dir.path()).toStdString();
        const std::string path = folder + "/instance.lock";
        const int planted = c.plant(folder, path);
        ASSERT_GE(planted, 0);
        ASSERT_EQ(::flock(planted, LOCK_EX | LOCK_NB), 0);

        InstanceLock lock(path);
        EXPECT_EQ(lock.tryLock(), InstanceLock::Attempt::Taken);
        struct stat info {};
        ASSERT_EQ(::lstat(path.c_str(), &info), 0);
        EXPECT_TRUE(S_ISREG(info.st_mode));
        EXPECT_EQ(info.st_uid, ::geteuid());
        EXPECT_EQ(info.st_nlink, 1u);
        EXPECT_EQ(info.st_mode & 0777, 0600u);
        char kept[32] = {};
        if (::pread(planted, kept, sizeof kept - 1, 0) > 0) {
            EXPECT_STREQ(kept, "the user's own\n") << "what it named is left as it was";
        }
        ::close(planted);
    }
}

// Another user's lock is not removed while someone holds the folder's own
// lock (whoever planted it may have opened the folder when it was open):
// the start is told so at once, and nothing is taken.
TEST(InstanceLock, APlantedLockThatCannotBeClearedIsNeverTaken) {
    QTemporaryDir dir;
    const std::string folder = QFile::encodeName(dir.path()).toStdString();
    const std::string path = folder + "/instance.lock";
    const std::string kept = folder + "/kept";
    const int planted = ::open(kept.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    ASSERT_GE(planted, 0);
    ASSERT_EQ(::link(kept.c_str(), path.c_str()), 0);
    const int folderFd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    ASSERT_EQ(::flock(folderFd, LOCK_EX | LOCK_NB), 0);

    InstanceLock lock(path);
    EXPECT_EQ(lock.tryLock(), InstanceLock::Attempt::Foreign);
    EXPECT_FALSE(lock.isLocked());
    struct stat info {};
    ASSERT_EQ(::lstat(path.c_str(), &info), 0);
    EXPECT_EQ(info.st_nlink, 2u) << "left in place, unwritten";
    EXPECT_EQ(info.st_size, 0);

    ::close(folderFd);
    EXPECT_EQ(lock.tryLock(), InstanceLock::Attempt::Taken) << "cleared once the folder is free";
    ::close(planted);
}

} // namespace
