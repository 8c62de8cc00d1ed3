// Without a display, a start that would run the documents says so in one
// plain line on the terminal, ends with a failure, and leaves nothing
// behind: the next start finds no lock.
#include "e2e/shell/EndToEndFixture.h"

#include <sys/socket.h>
#include <sys/un.h>

#include <cstddef>
#include <cstring>
#include <string>

namespace {

// A display number that no X server answers for as long as the test holds
// it: the test binds the number's abstract socket name without listening, so
// a connection there is refused and no server started beside the test (by
// another test, or a person) can take that number.
class SilentDisplay {
public:
    SilentDisplay() {
        for (int number = 987; number < 1987 && m_fd < 0; ++number) {
            const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
            if (fd < 0)
                return;
            const std::string name = "/tmp/.X11-unix/X" + std::to_string(number);
            sockaddr_un address{};
            address.sun_family = AF_UNIX;
            std::memcpy(address.sun_path + 1, name.data(), name.size());
            const auto length = socklen_t(offsetof(sockaddr_un, sun_path) + 1 + name.size());
            // A server's socket file without the abstract name would still
            // answer: such a number is passed over too.
            if (::bind(fd, reinterpret_cast<sockaddr*>(&address), length) == 0 &&
                !QFile::exists(QString::fromStdString(name))) {
                m_fd = fd;
                m_name = ":" + std::to_string(number);
            } else {
                ::close(fd);
            }
        }
    }
    ~SilentDisplay() {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    SilentDisplay(const SilentDisplay&) = delete;
    SilentDisplay& operator=(const SilentDisplay&) = delete;

    // ":N", or empty when no number could be held.
    const std::string& name() const { return m_name; }

private:
    int m_fd = -1;
    std::string m_name;
};

class NoDisplayEndToEnd : public ShellEndToEnd {};

TEST_F(NoDisplayEndToEnd, SaysWhichDisplayIsMissingAndLeavesNothingBehind) {
    const QString doc = illustratorDocument(QStringLiteral("a.ai"), QStringLiteral("24.0.0"));
    const SilentDisplay silent;
    ASSERT_FALSE(silent.name().empty());
    const char* const display = silent.name().c_str();
    const QString notAnswering =
        QStringLiteral("the display %1 does not answer").arg(QLatin1String(display));
    const struct {
        const char* display;
        const char* platform;
        QString said;
    } cases[] = {
        {nullptr, nullptr, QStringLiteral("DISPLAY is not set")},
        {display, nullptr, notAnswering},
        {display, "xcb", notAnswering},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.said.toStdString());
        QProcessEnvironment env = environment();
        for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
            env.remove(QLatin1String(name));
        if (c.display)
            env.insert(QStringLiteral("DISPLAY"), QLatin1String(c.display));
        if (c.platform)
            env.insert(QStringLiteral("QT_QPA_PLATFORM"), QLatin1String(c.platform));
        QProcess process;
        process.setProcessEnvironment(env);
        process.start(program(), {doc});
        ASSERT_TRUE(process.waitForFinished(60000));
        EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(process.exitCode(), 1);
        const QString said = QString::fromLocal8Bit(process.readAllStandardError());
        EXPECT_EQ(said, QStringLiteral("Tavi Ai: no display to show its windows on (") + c.said +
                            QStringLiteral("); the documents were not opened\n"));
        EXPECT_FALSE(QFile::exists(path("runtime") + QStringLiteral("/tavi-ai/instance.lock")));
        EXPECT_FALSE(QFile::exists(path("runtime") + QStringLiteral("/tavi-ai/instance")));
        EXPECT_TRUE(settledLaunches().isEmpty());
    }
}

} // namespace
