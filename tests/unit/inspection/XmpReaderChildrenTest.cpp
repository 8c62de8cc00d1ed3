// The XMP reader run alone, as the program runs it: it and its reading
// children never read for a program that has gone, and a child ends at its
// document's deadline by itself.
#include <QByteArray>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <chrono>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <string>
#include <sys/socket.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include "outside/XmpReaderMessages.h"

extern char** environ;

namespace {

using namespace XmpReaderMessages;

// The reader, its socket on descriptor 3 and its name folder on descriptor
// 4 as the program gives them.
class Reader {
public:
    explicit Reader(const std::vector<std::string>& arguments = {}) {
        int ends[2];
        if (::socketpair(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0, ends) != 0)
            return;
        const int names = ::open(QFile::encodeName(m_names.path()).constData(),
                                 O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        const std::string program = TAVI_BUNDLE_DIR "/Contents/MacOS/xmp-reader";
        std::vector<std::string> words{program};
        words.insert(words.end(), arguments.begin(), arguments.end());
        std::vector<char*> argv;
        for (std::string& word : words)
            argv.push_back(word.data());
        argv.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        ::posix_spawn_file_actions_init(&actions);
        ::posix_spawn_file_actions_adddup2(&actions, ends[1], 3);
        ::posix_spawn_file_actions_adddup2(&actions, names, 4);
        if (::posix_spawn(&m_pid, program.c_str(), &actions, nullptr, argv.data(), environ) != 0)
            m_pid = -1;
        ::posix_spawn_file_actions_destroy(&actions);
        ::close(ends[1]);
        ::close(names);
        m_socket = ends[0];
    }
    ~Reader() {
        ::close(m_socket);
        if (m_pid > 0) {
            ::kill(m_pid, SIGKILL);
            ::waitpid(m_pid, nullptr, 0);
        }
    }
    pid_t pid() const { return m_pid; }

    bool ask(const QString& file, std::uint32_t milliseconds) {
        const int document = ::open(QFile::encodeName(file).constData(), O_RDONLY | O_CLOEXEC);
        Question question;
        question.milliseconds = milliseconds;
        question.suffix = QFileInfo(file).suffix().toStdString();
        const bool sent = document >= 0 && sendQuestion(m_socket, question, document);
        ::close(document);
        return sent;
    }

    // The answer; nullopt when the reader has ended without one.
    std::optional<Answer> answer() {
        std::string message(kMostAnswerBytes + 1, '\0');
        const ssize_t got = ::recv(m_socket, message.data(), message.size(), 0);
        if (got <= 0)
            return std::nullopt;
        return decodeAnswer(std::string_view(message.data(), static_cast<size_t>(got)));
    }

private:
    QTemporaryDir m_names;
    pid_t m_pid = -1;
    int m_socket = -1;
};

QByteArray packetDocument() {
    return "%PDF-1.6\n<?xpacket begin=\"\xef\xbb\xbf\" id=\"W5M0MpCehiHzreSzNTczkc9d\"?>\n"
           "<x:xmpmeta xmlns:x=\"adobe:ns:meta/\"><rdf:RDF "
           "xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\"><rdf:Description "
           "rdf:about=\"\" xmlns:xmp=\"http://ns.adobe.com/xap/1.0/\"><xmp:CreatorTool>Tool "
           "A</xmp:CreatorTool></rdf:Description></rdf:RDF></x:xmpmeta>\n"
           "<?xpacket end=\"r\"?>\n";
}

// An EPS file whose "/DOCINFO" marks keep the toolkit's PostScript reader
// going for ever.
QByteArray loopingDocument() {
    return "%!PS-Adobe-3.0 EPSF-3.0\n%%BoundingBox: 0 0 1 1\n"
           "%%Creator: Adobe Illustrator(R) 24.0\n%%AI8_CreatorVersion: 24.0.0\n"
           "%%EndComments\n" +
           QByteArray("/Creator (x) /DOCINFO pdfmark\n").repeated(40);
}

QString write(const QTemporaryDir& folder, const char* name, const QByteArray& bytes) {
    const QString file = folder.filePath(QLatin1String(name));
    QFile out(file);
    EXPECT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(bytes);
    return file;
}

QList<pid_t> childrenOf(pid_t parent) {
    QList<pid_t> children;
    QFile file(QStringLiteral("/proc/%1/task/%1/children").arg(parent));
    if (file.open(QIODevice::ReadOnly))
        for (const QByteArray& pid : file.readAll().split(' '))
            if (!pid.trimmed().isEmpty())
                children.append(static_cast<pid_t>(pid.trimmed().toLongLong()));
    return children;
}

// Whether the process holds the file open.
bool holds(pid_t pid, const QString& file) {
    QDirIterator fds(QStringLiteral("/proc/%1/fd").arg(pid), QDir::Files | QDir::System);
    while (fds.hasNext())
        if (QFileInfo(fds.next()).symLinkTarget() == file)
            return true;
    return false;
}

char stateOf(pid_t pid) {
    QFile file(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!file.open(QIODevice::ReadOnly))
        return 0;
    const QByteArray line = file.readAll();
    const QByteArray state = line.mid(line.lastIndexOf(')') + 2, 1);
    return state.isEmpty() ? char(0) : state.at(0);
}

// Looks every few milliseconds; the deadline only ends a test that fails.
template <class Condition> bool waitUntil(Condition condition) {
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::minutes(2);
    while (!condition()) {
        if (std::chrono::steady_clock::now() > giveUp)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

// The program names itself; a reader whose parent is another process (the
// program ended before the reader could ask to end with it) reads nothing
// and ends.
TEST(XmpReaderChildren, AReaderReadsOnlyForTheProgramThatNamesItself) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString file = write(folder, "packet.pdf", packetDocument());
    struct Case {
        std::vector<std::string> arguments;
        bool answers;
    };
    const Case cases[] = {
        {{}, true},     {{std::to_string(::getpid())}, true},
        {{"1"}, false}, {{std::to_string(::getpid()) + "x"}, false},
        {{""}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments.empty() ? "none" : c.arguments.front());
        Reader reader(c.arguments);
        ASSERT_GT(reader.pid(), 0);
        ASSERT_TRUE(reader.ask(file, 600000) || !c.answers);
        const std::optional<Answer> answer = reader.answer();
        EXPECT_EQ(answer.has_value(), c.answers);
        if (answer) {
            EXPECT_EQ(answer->tool, "Tool A");
        }
    }
}

// A reader that can no longer stop its child (here it is stopped itself):
// the child ends at its document's deadline all the same.
TEST(XmpReaderChildren, AChildEndsAtItsDeadlineByItself) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString file = write(folder, "looping.eps", loopingDocument());
    Reader reader;
    ASSERT_GT(reader.pid(), 0);
    // Long enough for this test to stop the reader first, however busy the
    // machine.
    ASSERT_TRUE(reader.ask(file, 5000));
    pid_t reading = 0;
    ASSERT_TRUE(waitUntil([&] {
        for (const pid_t child : childrenOf(reader.pid()))
            if (holds(child, QFileInfo(file).canonicalFilePath()))
                reading = child;
        return reading != 0;
    }));
    ASSERT_EQ(::kill(reader.pid(), SIGSTOP), 0);
    // Ended, and not collected by its stopped parent.
    EXPECT_TRUE(waitUntil([&] { return stateOf(reading) == 'Z'; }));
    ::kill(reader.pid(), SIGCONT);
}

} // namespace
