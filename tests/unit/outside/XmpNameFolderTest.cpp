// The folder of the XMP reader's names: made closed to others and locked
// while the run lives, gone with everything in it when the run ends, and
// what an ended run left is removed by the next, and nothing else.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <memory>
#include <string>

#include "outside/XmpNameFolder.h"

namespace {

class XmpNameFolderTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(temporary.isValid()); }

    std::string at(const QString& name) const {
        return QFile::encodeName(temporary.filePath(name)).toStdString();
    }

    // The names in the temporary folder that start as the reader's folders do.
    // Sorted as QStringList::sort sorts (letter case counts), whatever the
    // random part of a new folder's name.
    QStringList readerFolders() const {
        QStringList names =
            QDir(temporary.path())
                .entryList({QStringLiteral("tavi-ai-xmp-*")},
                           QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot);
        names.sort();
        return names;
    }

    // A folder as an ended run leaves it: its names, one of them a link to
    // a file outside, which must stay.
    void plantLeftover(const QString& name) {
        const std::string folder = at(name);
        ASSERT_EQ(::mkdir(folder.c_str(), 0700), 0);
        ASSERT_EQ(::symlink(at(QStringLiteral("outside")).c_str(), (folder + "/123.eps").c_str()),
                  0);
        ASSERT_EQ(::symlink("/proc/self/fd/9", (folder + "/124").c_str()), 0);
        QFile file(QString::fromStdString(folder + "/125.pdf"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }

    void SetUpOutside() {
        QFile file(temporary.filePath(QStringLiteral("outside")));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("kept");
    }

    QTemporaryDir temporary;
};

TEST_F(XmpNameFolderTest, MadeClosedToOthersLockedAndGoneWithWhatItHolds) {
    SetUpOutside();
    auto folder = std::make_unique<XmpNameFolder>(at({}));
    ASSERT_TRUE(folder->valid());
    EXPECT_EQ(readerFolders().size(), 1);
    EXPECT_EQ(QFileInfo(QString::fromStdString(folder->path())).fileName(),
              readerFolders().value(0));
    struct stat info {};
    ASSERT_EQ(::lstat(folder->path().c_str(), &info), 0);
    EXPECT_TRUE(S_ISDIR(info.st_mode));
    EXPECT_EQ(info.st_mode & 07777, 0700u);
    EXPECT_EQ(info.st_uid, ::geteuid());

    // In use: another run cannot have its lock.
    const int other = ::open(folder->path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    ASSERT_GE(other, 0);
    EXPECT_NE(::flock(other, LOCK_EX | LOCK_NB), 0);
    ::close(other);

    // What the reader makes there: links, the names of ended readings.
    const int fd = folder->descriptor();
    ASSERT_EQ(::symlinkat(at(QStringLiteral("outside")).c_str(), fd, "1.eps"), 0);
    ASSERT_EQ(::symlinkat("/proc/self/fd/7", fd, "2"), 0);
    folder->clear();
    EXPECT_TRUE(
        QDir(QString::fromStdString(folder->path()))
            .isEmpty(QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot));
    ASSERT_EQ(::symlinkat(at(QStringLiteral("outside")).c_str(), fd, "3.ai"), 0);
    folder.reset();
    EXPECT_TRUE(readerFolders().isEmpty());
    QFile outside(temporary.filePath(QStringLiteral("outside")));
    ASSERT_TRUE(outside.open(QIODevice::ReadOnly));
    EXPECT_EQ(outside.readAll(), "kept");
}

TEST_F(XmpNameFolderTest, AFolderIsMadeOnlyInAFolderThatTakesIt) {
    EXPECT_FALSE(XmpNameFolder(at(QStringLiteral("missing"))).valid());
    QFile file(temporary.filePath(QStringLiteral("file")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    EXPECT_FALSE(XmpNameFolder(at(QStringLiteral("file"))).valid());
}

// Each planted thing is named as the reader's folders are; only the
// folders of ended runs of this user go.
TEST_F(XmpNameFolderTest, WhatEndedRunsLeftGoesAndNothingElse) {
    SetUpOutside();
    plantLeftover(QStringLiteral("tavi-ai-xmp-ended1"));
    plantLeftover(QStringLiteral("tavi-ai-xmp-ended2"));
    ASSERT_EQ(::chmod(at(QStringLiteral("tavi-ai-xmp-ended2")).c_str(), 0755), 0);

    // A run that lives holds its folder's lock (or its reader does, after
    // the run is gone: the same open folder).
    plantLeftover(QStringLiteral("tavi-ai-xmp-live"));
    const int live =
        ::open(at(QStringLiteral("tavi-ai-xmp-live")).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    ASSERT_GE(live, 0);
    ASSERT_EQ(::flock(live, LOCK_EX), 0);

    // A link in a folder's place, to a folder that looks like a leftover.
    plantLeftover(QStringLiteral("target"));
    ASSERT_EQ(::symlink(at(QStringLiteral("target")).c_str(),
                        at(QStringLiteral("tavi-ai-xmp-link")).c_str()),
              0);
    QFile file(temporary.filePath(QStringLiteral("tavi-ai-xmp-file")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    plantLeftover(QStringLiteral("other-folder"));

    // Another user's (only root can plant one).
    const bool asRoot = ::geteuid() == 0;
    if (asRoot) {
        plantLeftover(QStringLiteral("tavi-ai-xmp-theirs"));
        ASSERT_EQ(::lchown(at(QStringLiteral("tavi-ai-xmp-theirs")).c_str(), 4242, 4242), 0);
    }

    {
        const XmpNameFolder folder(at({}));
        ASSERT_TRUE(folder.valid());
        QStringList expected{QStringLiteral("tavi-ai-xmp-file"), QStringLiteral("tavi-ai-xmp-link"),
                             QStringLiteral("tavi-ai-xmp-live"),
                             QFileInfo(QString::fromStdString(folder.path())).fileName()};
        if (asRoot)
            expected.append(QStringLiteral("tavi-ai-xmp-theirs"));
        expected.sort();
        EXPECT_EQ(readerFolders(), expected);
    }
    const auto entries = [&](const char* name) {
        return QDir(temporary.filePath(QLatin1String(name)))
            .entryList(QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot)
            .size();
    };
    EXPECT_EQ(entries("tavi-ai-xmp-live"), 3);
    EXPECT_EQ(entries("target"), 3);
    EXPECT_EQ(entries("other-folder"), 3);
    if (asRoot) {
        EXPECT_EQ(entries("tavi-ai-xmp-theirs"), 3);
    }
    EXPECT_TRUE(QFileInfo(temporary.filePath(QStringLiteral("tavi-ai-xmp-link"))).isSymLink());
    EXPECT_TRUE(QFileInfo::exists(temporary.filePath(QStringLiteral("outside"))));
    ::close(live);

    // Its run gone, the folder is a leftover too.
    {
        const XmpNameFolder folder(at({}));
        ASSERT_TRUE(folder.valid());
    }
    QStringList left{QStringLiteral("tavi-ai-xmp-file"), QStringLiteral("tavi-ai-xmp-link")};
    if (asRoot)
        left.append(QStringLiteral("tavi-ai-xmp-theirs"));
    left.sort();
    EXPECT_EQ(readerFolders(), left);
}

} // namespace
