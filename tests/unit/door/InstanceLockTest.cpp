// The instance lock has one owner at a time: the front door hands it over
// to the application it loads, and only the new owner lets it go.
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <string>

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

} // namespace
