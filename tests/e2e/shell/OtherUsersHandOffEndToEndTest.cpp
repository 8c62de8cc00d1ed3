// Documents pass between starts of one user alone. Where the user's folder
// for the running instance was left open to others, another user's lock and
// socket in it get nothing from a start, which runs its documents itself at
// once; and a running instance takes nothing from another user's process.
#include <QFileInfo>

#include <poll.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/un.h>

#include <cstring>

#include "e2e/shell/EndToEndFixture.h"
#include "e2e/shell/OtherUsersProcess.h"
#include "mock/HandOffFrames.h"

namespace {

// The other user (nobody).
constexpr uid_t kOther = 65534;

sockaddr_un addressOf(const QString& socket) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const QByteArray name = QFile::encodeName(socket);
    EXPECT_LT(size_t(name.size()), sizeof address.sun_path);
    std::memcpy(address.sun_path, name.constData(), size_t(name.size()));
    return address;
}

// The names in folder, each with its owner.
QStringList ownersIn(const QString& folder) {
    QStringList entries;
    for (const QString& name : QDir(folder).entryList(QDir::AllEntries | QDir::Hidden |
                                                      QDir::System | QDir::NoDotAndDotDot)) {
        struct stat info {};
        ::lstat(QFile::encodeName(folder + QLatin1Char('/') + name).constData(), &info);
        entries.append(name + QLatin1Char(' ') + QString::number(info.st_uid));
    }
    return entries;
}

class OtherUsersHandOff : public ShellEndToEnd {
protected:
    void SetUp() override {
        if (::geteuid() != 0)
            GTEST_SKIP() << "needs root: the other user's process is uid 65534";
        ShellEndToEnd::SetUp();
        // The other user reaches the folders the test opens to it.
        ::chmod(QFile::encodeName(work.path()).constData(), 0711);
    }
};

TEST_F(OtherUsersHandOff, AStartGivesAnotherUsersInstanceNothingAndRunsItsDocuments) {
    const passwd* user = ::getpwuid(::geteuid());
    ASSERT_NE(user, nullptr);
    const struct {
        const char* what;
        bool plantedLock; // else the user's own lock is held (by the test)
        bool accepts;     // else its socket never accepts, so never answers
    } cases[] = {
        {"another user's held lock, and a socket that reads", true, true},
        {"another user's held lock, and a socket that never answers", true, false},
        {"the user's own lock held, another user's socket that never answers", false, false},
    };
    int round = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        for (const char* name : {"launches.log", "test.log"})
            QFile::remove(path(name));
        // A temporary folder of its own, where the user's runtime folder and
        // its folder for the instance were left open to everyone.
        const QString tmp = path("tmp ") + QString::number(++round);
        ASSERT_TRUE(QDir().mkpath(tmp));
        ::chmod(QFile::encodeName(tmp).constData(), 01777);
        const QString folder = tmp + QStringLiteral("/runtime-") +
                               QString::fromLocal8Bit(user->pw_name) + QStringLiteral("/tavi-ai");
        ASSERT_TRUE(QDir().mkpath(folder));
        for (const QString& open : {QFileInfo(folder).absolutePath(), folder})
            ::chmod(QFile::encodeName(open).constData(), 0777);
        const QByteArray lockPath = QFile::encodeName(folder + QStringLiteral("/instance.lock"));
        const sockaddr_un address = addressOf(folder + QStringLiteral("/instance"));

        int ownLock = -1;
        if (!c.plantedLock) {
            // As a running instance of the user's own holds it.
            ownLock = ::open(lockPath.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
            ASSERT_EQ(::flock(ownLock, LOCK_EX | LOCK_NB), 0);
            const QByteArray pid = QByteArray::number(::getpid()) + '\n';
            ASSERT_EQ(::write(ownLock, pid.constData(), size_t(pid.size())), pid.size());
        }
        OtherUsersProcess other(kOther);
        other.start([&c, lock = lockPath.constData(), address](int report, int stop) {
            if (c.plantedLock) {
                const int fd = ::open(lock, O_RDWR | O_CREAT | O_CLOEXEC, 0644);
                if (fd < 0 || ::flock(fd, LOCK_EX) != 0)
                    return;
            }
            const int listener = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
            if (::bind(listener, reinterpret_cast<const sockaddr*>(&address), sizeof address) !=
                    0 ||
                ::listen(listener, 8) != 0)
                return;
            static_cast<void>(::write(report, "ready\n", 6));
            // Reads whatever reaches it until the test ends it.
            pollfd watched[10] = {{stop, POLLIN, 0}, {c.accepts ? listener : -1, POLLIN, 0}};
            nfds_t count = 2;
            while (::poll(watched, count, -1) >= 0 && watched[0].revents == 0) {
                if (watched[1].revents != 0 && count < 10) {
                    const int client = ::accept4(listener, nullptr, nullptr, SOCK_CLOEXEC);
                    if (client >= 0)
                        watched[count++] = pollfd{client, POLLIN, 0};
                }
                for (nfds_t i = 2; i < count; ++i) {
                    if (watched[i].revents == 0)
                        continue;
                    char bytes[4096];
                    const ssize_t got = ::read(watched[i].fd, bytes, sizeof bytes);
                    if (got > 0)
                        static_cast<void>(::write(report, bytes, size_t(got)));
                    else
                        watched[i].fd = -1;
                }
            }
            pollfd waiting{listener, POLLIN, 0};
            if (::poll(&waiting, 1, 0) > 0)
                static_cast<void>(::write(report, "a connection waits\n", 19));
        });
        ASSERT_EQ(other.read(6), QByteArray("ready\n")) << "the other user could not plant";

        QProcessEnvironment env = environment();
        env.remove(QStringLiteral("XDG_RUNTIME_DIR"));
        env.insert(QStringLiteral("TMPDIR"), tmp);
        const QString doc = illustratorDocument(QStringLiteral("a.ai"), QStringLiteral("24.0.0"));
        auto process = startProcess(program(), {doc}, env);
        ASSERT_TRUE(process->waitForFinished(120000));
        EXPECT_EQ(process->exitCode(), 0);
        EXPECT_EQ(other.end(), QByteArray()) << "what reached the other user's socket";

        const QList<Launch> started = settledLaunches();
        ASSERT_EQ(started.size(), 1) << "the start ran its document itself";
        EXPECT_EQ(started[0].exe, exeOf(il24));
        EXPECT_EQ(started[0].args, QStringList{doc});
        for (const QString& entry : ownersIn(folder))
            EXPECT_FALSE(entry.endsWith(QStringLiteral(" 65534"))) << entry.toStdString();
        struct stat info {};
        ASSERT_EQ(::stat(QFile::encodeName(folder).constData(), &info), 0);
        EXPECT_EQ(info.st_mode & 0777, 0700u) << "closed to others";
        if (ownLock >= 0) {
            ::unlink(lockPath.constData());
            ::close(ownLock);
        }
        for (const qint64 pid : standIns())
            ::kill(pid_t(pid), SIGKILL);
        ASSERT_TRUE(waitUntil([&] { return standIns().isEmpty(); }));
    }
}

TEST_F(OtherUsersHandOff, TheInstanceTakesNothingFromAnotherUsersProcess) {
    const QString old = illustratorDocument(QStringLiteral("old.ai"), QStringLiteral("17.0.0"));
    const QString theirs =
        illustratorDocument(QStringLiteral("theirs.ai"), QStringLiteral("24.0.0"));
    // The instance waits in a chooser window until the test releases it.
    auto first = start({old}, path("release"));
    ASSERT_TRUE(waitForLog(QStringLiteral("chooser: old.ai")));
    // The user opens the way to the instance's socket to everyone.
    const QString folder = path("runtime") + QStringLiteral("/tavi-ai");
    const QString socket = folder + QStringLiteral("/instance");
    for (const QString& open : {path("runtime"), folder})
        ::chmod(QFile::encodeName(open).constData(), 0711);
    ASSERT_EQ(::chmod(QFile::encodeName(socket).constData(), 0666), 0);

    const QByteArray request = HandOffFrames::encode({QFile::encodeName(theirs)});
    const sockaddr_un address = addressOf(socket);
    OtherUsersProcess other(kOther);
    other.start([&request, address](int report, int) {
        const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0)
            return;
        static_cast<void>(::write(report, "connected\n", 10));
        static_cast<void>(::send(fd, request.constData(), size_t(request.size()), MSG_NOSIGNAL));
        // Whatever the instance says, until it closes the connection; what
        // a start of the user's would do once the request is taken.
        char bytes[256];
        ssize_t got = 0;
        while ((got = ::read(fd, bytes, sizeof bytes)) > 0) {
            static_cast<void>(::write(report, bytes, size_t(got)));
            if (got == 2 && std::memcmp(bytes, "OK", 2) == 0)
                static_cast<void>(::send(fd, "GO", 2, MSG_NOSIGNAL));
        }
    });
    EXPECT_EQ(other.end(), QByteArray("connected\n")) << "the instance answered nothing";

    QFile(path("release")).open(QIODevice::WriteOnly);
    ASSERT_TRUE(first->waitForFinished(120000));
    EXPECT_EQ(first->exitCode(), 0);
    for (const Launch& launch : settledLaunches())
        EXPECT_FALSE(launch.args.contains(theirs)) << "launched the other user's document";
    for (const QString& line : log())
        EXPECT_FALSE(line.startsWith(QStringLiteral("handed over"))) << line.toStdString();
}

} // namespace
