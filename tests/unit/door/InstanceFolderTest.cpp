// Where the instance lock and socket live.
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <string_view>

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include "door/InstanceFolder.h"
#include "outside/PrivateFolder.h"

namespace {

std::string native(const QString& path) {
    return QFile::encodeName(path).toStdString();
}

std::string userName() {
    const passwd* user = ::getpwuid(::getuid());
    return user && user->pw_name ? user->pw_name : std::to_string(::getuid());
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
    // A fallback of the test's own: the user's live one in /tmp may serve a
    // running program.
    QTemporaryDir fallbackParent;
    ::chmod(QFile::encodeName(fallbackParent.path()).constData(), 0700);
    const std::string fallback =
        InstanceFolder::fitting(PrivateFolder::in(native(deep)), native(fallbackParent.path()));
    const std::string own =
        native(fallbackParent.path()) + "/tavi-ai-" + std::to_string(::getuid());
    EXPECT_EQ(fallback, own);
    EXPECT_LT(InstanceFolder::socketPath(fallback).size(), InstanceFolder::kMaxSocketPath);
    struct stat info {};
    ASSERT_EQ(::lstat(own.c_str(), &info), 0);
    EXPECT_TRUE(S_ISDIR(info.st_mode));
    EXPECT_EQ(info.st_mode & 0777, 0700u);
    EXPECT_EQ(info.st_uid, ::getuid());
}

// The folder another start would use, found from its environment without
// making anything, is this start's exactly when both lead to the same
// folder, however they spell it.
TEST(InstanceFolder, AnotherStartsFolderIsFoundFromItsEnvironment) {
    QTemporaryDir runtime;
    QTemporaryDir temporary;
    QTemporaryDir otherTemporary;
    ::chmod(QFile::encodeName(runtime.path()).constData(), 0700);
    struct Variables {
        std::string runtime;
        std::string temporary;
        InstanceFolder::Environment environment() const {
            return [this](const std::string_view name) -> const char* {
                const std::string& value = name == "XDG_RUNTIME_DIR" ? runtime : temporary;
                return name == "XDG_RUNTIME_DIR" || name == "TMPDIR"
                           ? (value.empty() ? nullptr : value.c_str())
                           : nullptr;
            };
        }
    };
    const Variables inRuntime{native(runtime.path()), {}};
    const Variables inTemporary{{}, native(temporary.path())};
    const std::string ours = InstanceFolder::forStart(inRuntime.environment());
    EXPECT_EQ(ours, native(runtime.path()) + "/tavi-ai");
    const std::string theirs = InstanceFolder::forStart(inTemporary.environment());
    EXPECT_EQ(theirs, native(temporary.path()) + "/runtime-" + userName() + "/tavi-ai");

    const struct {
        const char* what;
        Variables variables;
        std::string folder;
    } cases[] = {
        {"the same runtime folder", inRuntime, ours},
        {"spelled with a trailing slash", {native(runtime.path()) + "/", {}}, ours},
        {"spelled through a dot", {native(runtime.path()) + "/.", "/elsewhere"}, ours},
        {"the same temporary folder", inTemporary, theirs},
        {"another temporary folder, not yet made",
         {{}, native(otherTemporary.path())},
         native(otherTemporary.path()) + "/runtime-" + userName() + "/tavi-ai"},
        {"a runtime folder that is gone, the temporary folder's then",
         {"/nonexistent/run", native(temporary.path())},
         theirs},
    };
    for (const auto& c : cases)
        EXPECT_EQ(InstanceFolder::wouldUse(c.variables.environment()), c.folder) << c.what;
    EXPECT_FALSE(QFile::exists(otherTemporary.path() + QStringLiteral("/runtime-") +
                               QString::fromStdString(userName())))
        << "nothing is made for another start";
}

} // namespace
