// The real program where another user has prepared the folders it would
// make for itself: run as root with another user's folders and links in the
// temporary folder, and as an ordinary user with links in place of its
// folders. Nothing outside the applications folder is launched, no file of
// the user's is changed or removed, and a bundle the program cannot reach
// is told of, not silently left out.
#include "e2e/shell/EndToEndFixture.h"

#include <grp.h>
#include <sched.h>
#include <sys/mount.h>

#include <cstdio>

namespace {

// The other user (nobody).
constexpr uid_t kOther = 65534;

// The exit of a child that could not have a mount namespace of its own.
constexpr int kNoNamespace = 97;

const QString kNotListed = QStringLiteral("alert: An installed application could not be listed.");

// A folder tree as it stands: every entry below it (links not followed)
// with its kind, mode, owner and, for files, contents.
QStringList snapshot(const QString& root) {
    QStringList entries;
    QDirIterator it(root, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString entry = it.next();
        struct stat info {};
        ::lstat(QFile::encodeName(entry).constData(), &info);
        QString line =
            QStringLiteral("%1 %2 %3").arg(entry).arg(info.st_mode, 0, 8).arg(info.st_uid);
        if (S_ISREG(info.st_mode)) {
            QFile file(entry);
            file.open(QIODevice::ReadOnly);
            line += QLatin1Char(' ') + QString::fromLatin1(file.readAll().toHex());
        } else if (S_ISLNK(info.st_mode)) {
            line += QStringLiteral(" -> ") + QFile::symLinkTarget(entry);
        }
        entries.append(line);
    }
    struct stat info {};
    ::lstat(QFile::encodeName(root).constData(), &info);
    entries.append(QStringLiteral("%1 %2 %3").arg(root).arg(info.st_mode, 0, 8).arg(info.st_uid));
    entries.sort();
    return entries;
}

void plantFolder(const QString& path, uid_t owner, mode_t mode) {
    ASSERT_TRUE(QDir().mkpath(path));
    ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), mode), 0);
    ASSERT_EQ(::chown(QFile::encodeName(path).constData(), owner, owner), 0);
}

void plantLink(const QString& target, const QString& link, uid_t owner) {
    ASSERT_EQ(::symlink(QFile::encodeName(target).constData(), QFile::encodeName(link).constData()),
              0);
    ASSERT_EQ(::lchown(QFile::encodeName(link).constData(), owner, owner), 0);
}

void chownTree(const QString& root, uid_t owner) {
    ::lchown(QFile::encodeName(root).constData(), owner, owner);
    QDirIterator it(root, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        ::lchown(QFile::encodeName(it.next()).constData(), owner, owner);
}

class PlantedFolders : public ShellEndToEnd {
protected:
    void SetUp() override {
        if (::geteuid() != 0)
            GTEST_SKIP() << "needs root: the planted folders belong to another user (uid 65534)";
        ShellEndToEnd::SetUp();
    }

    // The Illustrator 2024 bundle in a folder whose name is not UTF-8: the
    // program reaches it only through a link of its own.
    void addBundleNamedByBytes() {
        const QFileInfo made = bundles.addIllustrator(QStringLiteral("Adobe Illustrator 2024"),
                                                      QStringLiteral("28.0.0"));
        m_textName = QFile::encodeName(made.absolutePath());
        m_bytesName = QFile::encodeName(bundles.path()) + "/Adobe Illustrator \xff 2024";
        ASSERT_EQ(std::rename(m_textName.constData(), m_bytesName.constData()), 0);
    }

    void TearDown() override {
        if (!m_bytesName.isEmpty()) {
            bundles.killAll();
            // Named as text again, so that the test's folder can be removed.
            std::rename(m_bytesName.constData(), m_textName.constData());
        }
    }

    // One of the user's folders with what looks like the runs of earlier
    // starts (number-named folders of processes long gone) and a stand-in
    // application that is not in the applications folder.
    QString victimFolder(const QString& name) {
        const QString victim = path("victim ") + name;
        for (const char* sub : {"names/99999999", "99999998/sub", "tavi-ai/names/99999997"}) {
            EXPECT_TRUE(QDir(victim).mkpath(QLatin1String(sub)));
            QFile file(victim + QLatin1Char('/') + QLatin1String(sub) + QStringLiteral("/file"));
            EXPECT_TRUE(file.open(QIODevice::WriteOnly));
            file.write("the user's own\n");
        }
        ::chmod(QFile::encodeName(victim).constData(), 0755);
        return victim;
    }

    // The launches all came from the applications folder.
    void expectNothingLaunchedFromElsewhere() {
        const QString applications =
            QFileInfo(bundles.path()).canonicalFilePath() + QLatin1Char('/');
        for (const Launch& launch : settledLaunches())
            EXPECT_TRUE(launch.exe.startsWith(applications)) << launch.exe.toStdString();
    }

    // The alert said why the bundle is missing, once, before the chooser
    // showed the document that bundle would have taken.
    void expectToldOnce() {
        const QStringList lines = log();
        qsizetype told = -1;
        qsizetype chooser = -1;
        for (qsizetype i = lines.size() - 1; i >= 0; --i) {
            if (lines.at(i).startsWith(kNotListed))
                told = i;
            if (lines.at(i).startsWith(QLatin1String("chooser:")))
                chooser = i;
        }
        ASSERT_GE(told, 0) << lines.join(QLatin1Char('\n')).toStdString();
        EXPECT_EQ(lines.filter(kNotListed).size(), 1) << "told once";
        ASSERT_GE(chooser, 0) << "the document had no version to open in";
        EXPECT_LT(told, chooser);
    }

    QByteArray m_textName;
    QByteArray m_bytesName;
};

// Run as root without a runtime folder of its own, in a temporary folder
// where another user has made runtime-root (open to all) and left links to
// one of root's folders where the program would keep its links.
TEST_F(PlantedFolders, RunAsRootAmongAnotherUsersFolders) {
    addBundleNamedByBytes();
    const QString tmp = path("tmp");
    plantFolder(tmp, 0, 01777);
    plantFolder(tmp + QStringLiteral("/runtime-root"), kOther, 0777);
    // The other user's own Illustrator 2024, running, and a link to it
    // where the program would once have looked for its links.
    TestBundles evil;
    const QFileInfo evilApp =
        evil.addIllustrator(QStringLiteral("Adobe Illustrator 2024"), QStringLiteral("28.0.0"));
    const qint64 evilPid = evil.start(evilApp);
    ASSERT_NE(evilPid, 0);
    plantFolder(tmp + QStringLiteral("/runtime-root/tavi-ai/names"), kOther, 0777);
    plantLink(evilApp.absolutePath(), tmp + QStringLiteral("/runtime-root/tavi-ai/names/evil"),
              kOther);
    const QString victim = victimFolder(QStringLiteral("of root"));
    plantLink(victim, tmp + QStringLiteral("/tavi-ai-names"), kOther);
    plantLink(victim, tmp + QStringLiteral("/tavi-ai-0"), kOther);
    const QStringList before = snapshot(tmp);
    const QStringList victimBefore = snapshot(victim);

    QProcessEnvironment env = environment();
    env.remove(QStringLiteral("XDG_RUNTIME_DIR"));
    env.insert(QStringLiteral("TMPDIR"), tmp);
    const QString a = illustratorDocument(QStringLiteral("a.ai"), QStringLiteral("28.0.0"));

    // Without a runtime folder the instance lives in /tmp/tavi-ai-0, which
    // another test's run could share: the program gets a /tmp of its own
    // (a mount namespace), where the test's folders are bound as they are.
    const QString ownTmp = path("own tmp");
    QList<QPair<QByteArray, QByteArray>> binds;
    QStringList folders{work.path(), bundles.path(), evil.path()};
    // A build in /tmp (from a checkout there) keeps the program in sight.
    const QString build = QFileInfo(QStringLiteral(TAVI_BINARY_DIR)).canonicalFilePath();
    if (build.startsWith(QLatin1String("/tmp/")))
        folders.append(build);
    for (const QString& folder : folders) {
        const QString at = folder.startsWith(QLatin1String("/tmp/"))
                               ? ownTmp + folder.mid(4)
                               : ownTmp + QLatin1Char('/') + QFileInfo(folder).fileName();
        ASSERT_TRUE(QDir().mkpath(at));
        binds.append({QFile::encodeName(folder), QFile::encodeName(at)});
    }
    const QByteArray ownTmpBytes = QFile::encodeName(ownTmp);
    QProcess process;
    process.setProcessEnvironment(env);
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process.setChildProcessModifier([binds, ownTmpBytes] {
        if (::unshare(CLONE_NEWNS) != 0 ||
            ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
            ::_exit(kNoNamespace);
        for (const auto& [folder, at] : binds) {
            if (::mount(folder.constData(), at.constData(), nullptr, MS_BIND, nullptr) != 0)
                ::_exit(kNoNamespace);
        }
        if (::mount(ownTmpBytes.constData(), "/tmp", nullptr, MS_BIND | MS_REC, nullptr) != 0)
            ::_exit(kNoNamespace);
    });
    process.start(program(), {a});
    ASSERT_TRUE(process.waitForStarted());
    ASSERT_TRUE(process.waitForFinished(120000)) << "the program did not end";
    if (process.exitCode() == kNoNamespace && log().isEmpty())
        GTEST_SKIP() << "a mount namespace of its own is not permitted here";
    EXPECT_EQ(process.exitCode(), 0);

    expectToldOnce();
    expectNothingLaunchedFromElsewhere();
    EXPECT_EQ(snapshot(victim), victimBefore) << "root's folder is as it was";
    EXPECT_EQ(snapshot(tmp), before) << "the other user's folders and links are as they were";
    EXPECT_TRUE(TestBundles::untouched(evilPid)) << "the other user's application is not signalled";
    EXPECT_EQ(evil.launchArguments(evilApp).size(), 1) << "only the test's own start";
    evil.killAll();
}

// Run as an ordinary user whose runtime folder holds links, made by
// someone else, where the program keeps its links; the fallback in the
// temporary folder is such a link too.
TEST_F(PlantedFolders, RunAsAUserWithLinksInPlaceOfItsFolders) {
    addBundleNamedByBytes();
    // The user's own world: the test's folders opened so that the user may
    // reach the program, the bundles and the documents.
    for (const QString& folder : {work.path(), bundles.path(), path("docs")})
        ::chmod(QFile::encodeName(folder).constData(), 0755);
    const QString user = path("user");
    for (const char* sub : {"data", "runtime", "tmp", "home", "config", "cache"})
        plantFolder(user + QLatin1Char('/') + QLatin1String(sub), kOther, 0700);
    ::chown(QFile::encodeName(user).constData(), kOther, kOther);
    const QString victim = victimFolder(QStringLiteral("of the user"));
    chownTree(victim, kOther);
    const QString runtime = user + QStringLiteral("/runtime");
    plantFolder(runtime + QStringLiteral("/tavi-ai"), kOther, 0700);
    plantLink(victim, runtime + QStringLiteral("/tavi-ai/names"), 0);
    plantLink(victim, runtime + QStringLiteral("/tavi-ai-names"), 0);
    plantLink(victim, user + QStringLiteral("/tmp/tavi-ai-65534"), 0);
    const QStringList victimBefore = snapshot(victim);

    QProcessEnvironment env = environment();
    env.insert(QStringLiteral("HOME"), user + QStringLiteral("/home"));
    env.insert(QStringLiteral("XDG_DATA_HOME"), user + QStringLiteral("/data"));
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), user + QStringLiteral("/config"));
    env.insert(QStringLiteral("XDG_CACHE_HOME"), user + QStringLiteral("/cache"));
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime);
    env.insert(QStringLiteral("TMPDIR"), user + QStringLiteral("/tmp"));
    env.insert(QStringLiteral("TAVI_AI_TEST_LOG"), user + QStringLiteral("/test.log"));
    env.insert(QStringLiteral("FAKE_APP_LOG"), user + QStringLiteral("/launches.log"));
    env.insert(QStringLiteral("USER"), QStringLiteral("nobody"));
    env.insert(QStringLiteral("LOGNAME"), QStringLiteral("nobody"));
    const QString a = illustratorDocument(QStringLiteral("a.ai"), QStringLiteral("28.0.0"));

    QProcess process;
    process.setProcessEnvironment(env);
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process.setWorkingDirectory(user);
    process.setChildProcessModifier([] {
        // In the child, before the program starts: the other user's alone.
        if (::setgroups(0, nullptr) != 0 || ::setgid(kOther) != 0 || ::setuid(kOther) != 0)
            ::_exit(kNoNamespace);
    });
    process.start(program(), {a});
    ASSERT_TRUE(process.waitForStarted());
    ASSERT_TRUE(process.waitForFinished(120000)) << "the program did not end";
    EXPECT_EQ(process.exitCode(), 0);

    QFile::remove(path("test.log"));
    QFile::copy(user + QStringLiteral("/test.log"), path("test.log"));
    expectToldOnce();
    QFile::remove(path("launches.log"));
    QFile::copy(user + QStringLiteral("/launches.log"), path("launches.log"));
    expectNothingLaunchedFromElsewhere();
    EXPECT_EQ(snapshot(victim), victimBefore) << "the user's folder is as it was";
    chownTree(user, 0);
}

} // namespace
