// The installation as a user meets it: this build installed into a prefix
// of a temporary folder (with characters a desktop entry must quote), read
// by the desktop's own tools as a fresh user whose system has other
// programs for PDF and PostScript files, then uninstalled to nothing.
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QImage>
#include <QImageWriter>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <elf.h>
#include <unistd.h>

#include "mock/QtPrinters.h"
#include "mock/TestBundles.h"
#include "platform/Automation.h"

namespace {

struct Outcome {
    int exitCode = -1;
    QString out;
    QString err;
};

Outcome run(const QString& program, const QStringList& arguments,
            const QProcessEnvironment& env = QProcessEnvironment::systemEnvironment()) {
    QProcess process;
    process.setProcessEnvironment(env);
    process.start(program, arguments);
    Outcome result;
    // A bound against a hung tool only; an install takes seconds.
    if (!process.waitForFinished(300000) || process.exitStatus() != QProcess::NormalExit) {
        process.kill();
        process.waitForFinished();
        result.err = QStringLiteral("did not end: ") + program;
        return result;
    }
    result.exitCode = process.exitCode();
    result.out = QString::fromUtf8(process.readAllStandardOutput());
    result.err = QString::fromUtf8(process.readAllStandardError());
    return result;
}

QString tool(const char* name) {
    return QStandardPaths::findExecutable(QLatin1String(name));
}

// Every file and link below folder, relative to it, sorted.
QStringList filesBelow(const QString& folder) {
    QStringList files;
    QDirIterator it(folder, QDir::Files | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        files.append(QDir(folder).relativeFilePath(it.next()));
    files.sort();
    return files;
}

// Every file, link and folder below folder (a folder's name with a closing
// slash), relative to it, sorted; nothing when it does not exist.
QStringList everythingBelow(const QString& folder) {
    QStringList items;
    QDirIterator it(folder, QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QFileInfo item(it.next());
        items.append(QDir(folder).relativeFilePath(item.filePath()) +
                     (item.isDir() && !item.isSymLink() ? QStringLiteral("/") : QString()));
    }
    items.sort();
    return items;
}

QStringList without(QStringList items, const QStringList& others) {
    for (const QString& other : others)
        items.removeAll(other);
    return items;
}

// The Illustrator document icons drawn into the icon themes of the user at
// home in home, relative to the themes' folder, sorted.
QStringList iconsDrawnBelow(const QString& home) {
    const QString icons = home + QStringLiteral("/.local/share/icons");
    QStringList drawn;
    for (const QString& file : filesBelow(icons)) {
        if (file.endsWith(QLatin1String("/application-illustrator.png")))
            drawn.append(file);
    }
    return drawn;
}

// The paragraph of README.md that starts with intro, and the command shown
// below it (the indented lines up to the next blank one).
QString readmeCommand(const QString& intro) {
    QFile readme(QStringLiteral(TAVI_README));
    if (!readme.open(QIODevice::ReadOnly))
        return {};
    const QStringList lines = QString::fromUtf8(readme.readAll()).split(QLatin1Char('\n'));
    qsizetype at = 0;
    while (at < lines.size() && !lines[at].startsWith(intro))
        ++at;
    while (at < lines.size() && !lines[at].startsWith(QLatin1String("    ")))
        ++at;
    QStringList command;
    for (; at < lines.size() && lines[at].startsWith(QLatin1String("    ")); ++at)
        command.append(lines[at].mid(4));
    return command.join(QLatin1Char('\n'));
}

// The section names of an ELF file: a stripped program has no symbol table
// and no debugging sections.
QStringList elfSections(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {QStringLiteral("<unreadable>")};
    const QByteArray bytes = file.readAll();
    if (bytes.size() < qsizetype(sizeof(Elf64_Ehdr)) || !bytes.startsWith("\177ELF"))
        return {QStringLiteral("<no ELF file>")};
    Elf64_Ehdr header;
    memcpy(&header, bytes.constData(), sizeof header);
    const auto section = [&](int i) {
        Elf64_Shdr s{};
        const qsizetype at = qsizetype(header.e_shoff) + qsizetype(i) * header.e_shentsize;
        if (at + qsizetype(sizeof s) <= bytes.size())
            memcpy(&s, bytes.constData() + at, sizeof s);
        return s;
    };
    const Elf64_Shdr names = section(header.e_shstrndx);
    QStringList sections;
    for (int i = 0; i < header.e_shnum; ++i) {
        const qsizetype at = qsizetype(names.sh_offset) + section(i).sh_name;
        if (at < bytes.size())
            sections.append(QString::fromLatin1(bytes.constData() + at));
    }
    return sections;
}

class InstallEndToEnd : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(work.isValid());
        // Blanks, quotes, a dollar sign, parentheses: the desktop entry
        // must quote the path.
        prefix = work.path() + QStringLiteral("/opt/Tavi \"Ai\" $HOME 'x' (1)");
        QDir().mkpath(work.path() + QStringLiteral("/home"));
    }

    // cmake --install of this build, its whole component, stripped.
    Outcome install(const QProcessEnvironment& env = QProcessEnvironment::systemEnvironment()) {
        return run(QStringLiteral(TAVI_CMAKE_COMMAND),
                   {QStringLiteral("--install"), QStringLiteral(TAVI_BINARY_DIR),
                    QStringLiteral("--prefix"), prefix, QStringLiteral("--component"),
                    QStringLiteral("TaviAi"), QStringLiteral("--strip")},
                   env);
    }
    // As the test's user: the uninstall also removes what the program
    // drew into that user's icon themes.
    Outcome uninstall() {
        return run(QStringLiteral(TAVI_CMAKE_COMMAND),
                   {QStringLiteral("-P"), prefix + QStringLiteral("/lib/tavi-ai/uninstall.cmake")},
                   user(true));
    }

    // A fresh user of a desktop whose system data folder is /usr/share,
    // with the installation's data folder first when given; at home in
    // work/home unless another home is given. Whoever ran the tests
    // through sudo is no user of them.
    QProcessEnvironment user(bool withInstallation, QString home = {}) const {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        if (home.isEmpty())
            home = work.path() + QStringLiteral("/home");
        for (const char* name : {"SUDO_USER", "SUDO_UID", "SUDO_GID", "SUDO_COMMAND"})
            env.remove(QLatin1String(name));
        env.insert(QStringLiteral("HOME"), home);
        env.insert(QStringLiteral("XDG_DATA_HOME"), home + QStringLiteral("/.local/share"));
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), home + QStringLiteral("/.config"));
        env.insert(QStringLiteral("XDG_CACHE_HOME"), home + QStringLiteral("/.cache"));
        env.insert(QStringLiteral("XDG_DATA_DIRS"),
                   withInstallation ? prefix + QStringLiteral("/share:/usr/share")
                                    : QStringLiteral("/usr/share"));
        env.remove(QStringLiteral("XDG_CURRENT_DESKTOP"));
        env.remove(QStringLiteral("XDG_CONFIG_DIRS"));
        return env;
    }

    QString document(const QString& name, const QByteArray& bytes) const {
        const QString path = work.path() + QStringLiteral("/docs/") + name;
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return path;
    }

    // Opens an Illustrator 24 document with the installed program through
    // the desktop's launcher (gio open or gio launch, whose arguments
    // follow): the program hands it to Illustrator 24.
    void opensWithTheInstalledProgram(QStringList arguments) {
        TestBundles bundles;
        const QFileInfo il24 = bundles.addIllustrator(QStringLiteral("Adobe Illustrator 2020"),
                                                      QStringLiteral("24.0.0"));
        const QString made24 = document(QStringLiteral("made by 24.ai"),
                                        "%!PS-Adobe-3.0\n%%Creator: Adobe Illustrator(R) 24.0\n"
                                        "%%AI8_CreatorVersion: 24.0.0\n%%EOF\n");
        QProcessEnvironment env = user(true);
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("TAVI_AI_APPLICATIONS_DIR"), bundles.path());
        const QString runtime = work.path() + QStringLiteral("/runtime");
        QDir().mkpath(runtime);
        QFile::setPermissions(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime);
        env.insert(QLatin1String(Automation::kModuleVariable),
                   QStringLiteral(TAVI_TOOLS_DIR "/automation.so"));
        env.insert(QStringLiteral("TAVI_AI_TEST_AUTOCLOSE"), QStringLiteral("0"));
        // The test driver's log goes to a file: the program outlives gio, whose
        // output ends with it.
        const QString log = work.path() + QStringLiteral("/test.log");
        env.insert(QStringLiteral("TAVI_AI_TEST_LOG"), log);
        const Outcome opened = run(tool("gio"), arguments << made24, env);
        EXPECT_EQ(opened.exitCode, 0) << opened.err.toStdString();
        const bool launched = bundles.waitForLaunches(il24, 1, 60000);
        QFile said(log);
        said.open(QIODevice::ReadOnly);
        ASSERT_TRUE(launched) << "the program's log: " << said.readAll().toStdString();
        EXPECT_EQ(bundles.launchArguments(il24).first(), QStringList{made24});
    }

    // An Illustrator 24 whose bundle holds its document icons, and one of
    // its documents, which the installed program, started as the user
    // (at home in work/home unless another home is given), hands to it
    // after it has drawn the icons into the user's themes.
    void runTheInstalledProgramWithIcons(const QString& home = {}) {
        TestBundles bundles;
        const QFileInfo il24 = bundles.addIllustrator(QStringLiteral("Adobe Illustrator 2020"),
                                                      QStringLiteral("24.0.0"));
        for (const char* name : {"ai_ai_primary.icns", "ai_eps.icns"}) {
            QImage image(128, 128, QImage::Format_ARGB32);
            image.fill(QColor(200, 30, 40));
            QImageWriter writer(il24.absoluteFilePath() + QStringLiteral("/Contents/Resources/") +
                                    QLatin1String(name),
                                "icns");
            ASSERT_TRUE(writer.write(image)) << writer.errorString().toStdString();
        }
        const QString made24 = document(QStringLiteral("made by 24.ai"),
                                        "%!PS-Adobe-3.0\n%%Creator: Adobe Illustrator(R) 24.0\n"
                                        "%%AI8_CreatorVersion: 24.0.0\n%%EOF\n");
        QProcessEnvironment env = user(true, home);
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("TAVI_AI_APPLICATIONS_DIR"), bundles.path());
        const QString runtime = work.path() + QStringLiteral("/runtime");
        QDir().mkpath(runtime);
        QFile::setPermissions(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime);
        env.insert(QLatin1String(Automation::kModuleVariable),
                   QStringLiteral(TAVI_TOOLS_DIR "/automation.so"));
        env.insert(QStringLiteral("TAVI_AI_TEST_AUTOCLOSE"), QStringLiteral("0"));
        // The driver adds to its log: this run's alone.
        const QString log = work.path() + QStringLiteral("/test.log");
        QFile::remove(log);
        env.insert(QStringLiteral("TAVI_AI_TEST_LOG"), log);
        const Outcome ran = run(prefix + QStringLiteral("/bin/tavi-ai"), {made24}, env);
        QFile said(log);
        said.open(QIODevice::ReadOnly);
        const QByteArray text = said.readAll();
        EXPECT_EQ(ran.exitCode, 0) << ran.err.toStdString() << text.toStdString();
        EXPECT_TRUE(text.contains("alert: Import file icons")) << text.toStdString();
        ASSERT_TRUE(bundles.waitForLaunches(il24, 1, 60000)) << text.toStdString();
    }

    // Installed twice, the program run so that it draws the document icons
    // into the user's themes, then one uninstall, as the user whose home
    // is work/home: the prefix and the home hold what they held before,
    // except for the program's settings folder.
    void installTwiceRunAndUninstall() {
        const QString home = work.path() + QStringLiteral("/home");
        // A home in use: the user's own icon theme folders and settings.
        for (const char* folder :
             {".config", ".cache", ".local/share/icons/hicolor/48x48/mimetypes"})
            ASSERT_TRUE(QDir(home).mkpath(QLatin1String(folder)));
        QFile own(home +
                  QStringLiteral("/.local/share/icons/hicolor/48x48/mimetypes/text-x-own.png"));
        ASSERT_TRUE(own.open(QIODevice::WriteOnly));
        own.close();
        QFile settings(home + QStringLiteral("/.config/mimeapps.list"));
        ASSERT_TRUE(settings.open(QIODevice::WriteOnly));
        settings.write("[Default Applications]\napplication/pdf=viewer.desktop\n");
        settings.close();
        const QStringList homeBefore = everythingBelow(home);
        const QStringList prefixBefore = everythingBelow(prefix);

        for (int round = 0; round < 2; ++round) {
            const Outcome installed = install();
            ASSERT_EQ(installed.exitCode, 0)
                << installed.out.toStdString() << installed.err.toStdString();
        }
        runTheInstalledProgramWithIcons();
        const QString icons = home + QStringLiteral("/.local/share/icons/");
        for (const char* entry : {"hicolor/48x48/mimetypes/application-illustrator.png",
                                  "hicolor/16x16/mimetypes/application-illustrator.png"})
            EXPECT_TRUE(QFileInfo(icons + QLatin1String(entry)).isFile()) << entry;

        const Outcome removed = uninstall();
        ASSERT_EQ(removed.exitCode, 0) << removed.out.toStdString() << removed.err.toStdString();
        const QString settingsFolder = QStringLiteral(".local/share/Tavi Ai/");
        QStringList added = without(everythingBelow(home), homeBefore);
        added.removeIf([&](const QString& item) {
            return item.startsWith(settingsFolder) || settingsFolder.startsWith(item);
        });
        EXPECT_EQ(added, QStringList()) << "left in the home";
        EXPECT_EQ(without(homeBefore, everythingBelow(home)), QStringList())
            << "gone from the home";
        if (!prefix.startsWith(home + QLatin1Char('/'))) {
            EXPECT_EQ(everythingBelow(prefix), prefixBefore);
        }
        EXPECT_TRUE(
            QFileInfo(home + QLatin1Char('/') + settingsFolder + QStringLiteral("Tavi Ai.pref"))
                .isFile())
            << "the settings stay";
    }

    QTemporaryDir work;
    QString prefix;
};

TEST_F(InstallEndToEnd, InstallsWhatTheDesktopNeedsAndUninstallsToNothing) {
    const Outcome installed = install();
    ASSERT_EQ(installed.exitCode, 0) << installed.out.toStdString() << installed.err.toStdString();

    // The command on the PATH, and a stripped program.
    const QString bundle = prefix + QStringLiteral("/lib/tavi-ai/Tavi Ai.app/Contents");
    const QFileInfo command(prefix + QStringLiteral("/bin/tavi-ai"));
    EXPECT_TRUE(command.isSymLink());
    EXPECT_EQ(command.canonicalFilePath(),
              QFileInfo(bundle + QStringLiteral("/MacOS/Tavi Ai")).canonicalFilePath());
    EXPECT_TRUE(command.isExecutable());
    for (const QString& binary : {bundle + QStringLiteral("/MacOS/Tavi Ai"),
                                  bundle + QStringLiteral("/PlugIns/libtavi_application.so"),
                                  bundle + QStringLiteral("/Helpers/open")}) {
        const QStringList sections = elfSections(binary);
        EXPECT_FALSE(sections.contains(QStringLiteral(".symtab"))) << binary.toStdString();
        EXPECT_FALSE(sections.contains(QStringLiteral(".debug_info"))) << binary.toStdString();
    }

    // The list of what the install put there names every file it put there
    // (the command too); beyond it lie only the databases the desktop's
    // tools generate.
    const QString home = prefix + QStringLiteral("/lib/tavi-ai/");
    QFile list(home + QStringLiteral("installed-files.txt"));
    ASSERT_TRUE(list.open(QIODevice::ReadOnly));
    QStringList listed =
        QString::fromUtf8(list.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    for (QString& file : listed) {
        ASSERT_TRUE(file.startsWith(prefix + QLatin1Char('/'))) << file.toStdString();
        file = file.mid(prefix.size() + 1);
    }
    listed.sort();
    EXPECT_TRUE(listed.contains(QStringLiteral("bin/tavi-ai")));
    EXPECT_TRUE(listed.contains(QStringLiteral("share/applications/tavi-ai.desktop")));
    QStringList generated;
    for (const QString& file : filesBelow(prefix)) {
        if (!listed.contains(file))
            generated.append(file);
    }
    for (const QString& file : generated) {
        EXPECT_TRUE(file == QLatin1String("share/applications/mimeinfo.cache") ||
                    (file.startsWith(QLatin1String("share/mime/")) &&
                     !file.startsWith(QLatin1String("share/mime/packages/"))))
            << "not listed: " << file.toStdString();
    }
    // The desktop entry starts the program where it lies, quoted as the
    // desktop entry format wants; one main category; only Illustrator's types.
    QFile entry(prefix + QStringLiteral("/share/applications/tavi-ai.desktop"));
    ASSERT_TRUE(entry.open(QIODevice::ReadOnly));
    const QList<QByteArray> lines = entry.readAll().split('\n');
    EXPECT_TRUE(lines.contains("Exec=\"" + work.path().toUtf8() +
                               "/opt/Tavi \\\\\"Ai\\\\\" \\\\$HOME 'x' (1)/bin/tavi-ai\" %F"))
        << entry.fileName().toStdString();
    EXPECT_TRUE(lines.contains("Categories=Graphics;"));
    EXPECT_TRUE(lines.contains("Name[ja]=Tavi Ai"));
    EXPECT_TRUE(lines.contains(
        "Comment[ja]=Illustrator 書類を、その書類を作成したバージョンの Illustrator で開きます"));
    EXPECT_TRUE(lines.contains("MimeType=application/illustrator;application/x-illustrator;"));
    if (const QString validate = tool("desktop-file-validate"); !validate.isEmpty()) {
        const Outcome valid = run(validate, {entry.fileName()});
        EXPECT_EQ(valid.exitCode, 0);
        EXPECT_EQ(valid.out + valid.err, QString());
    }

    // The quoted command starts the program.
    if (!tool("gio").isEmpty())
        opensWithTheInstalledProgram({QStringLiteral("launch"), entry.fileName()});

    // The uninstall leaves nothing: the prefix did not exist before.
    const Outcome removed = uninstall();
    ASSERT_EQ(removed.exitCode, 0) << removed.out.toStdString() << removed.err.toStdString();
    EXPECT_FALSE(QFileInfo::exists(prefix))
        << filesBelow(prefix).join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(filesBelow(work.path() + QStringLiteral("/opt")), QStringList());
}

TEST_F(InstallEndToEnd, AUsersInstallIntoTheirHomeLeavesOnlyTheSettings) {
    prefix = work.path() + QStringLiteral("/home/.local");
    installTwiceRunAndUninstall();
}

// Root's install into /usr/local, here a folder of the test that holds what
// /usr/local holds on a fresh system.
TEST_F(InstallEndToEnd, AnInstallForEveryUserLeavesOnlyTheSettings) {
    prefix = work.path() + QStringLiteral("/usr/local");
    for (const char* folder : {"bin", "etc", "include", "lib", "sbin", "share/man", "src"})
        ASSERT_TRUE(QDir(prefix).mkpath(QLatin1String(folder)));
    installTwiceRunAndUninstall();
}

// The uninstall takes the icons the program drew, and the settings that
// say they were imported stay: installed again, the program draws them
// again at its next start.
TEST_F(InstallEndToEnd, AReinstallDrawsTheDocumentIconsAgain) {
    const QString home = work.path() + QStringLiteral("/home");
    const QString data = home + QStringLiteral("/.local/share/Tavi Ai/");
    ASSERT_EQ(install().exitCode, 0);
    runTheInstalledProgramWithIcons();
    const QStringList drawn = iconsDrawnBelow(home);
    EXPECT_TRUE(
        drawn.contains(QStringLiteral("hicolor/48x48/mimetypes/application-illustrator.png")))
        << drawn.join(QLatin1Char(' ')).toStdString();

    const Outcome removed = uninstall();
    ASSERT_EQ(removed.exitCode, 0) << removed.out.toStdString() << removed.err.toStdString();
    EXPECT_EQ(iconsDrawnBelow(home), QStringList());
    EXPECT_FALSE(QFileInfo::exists(data + QStringLiteral("desktop-icons.txt")));
    QFile settings(data + QStringLiteral("Tavi Ai.pref"));
    ASSERT_TRUE(settings.open(QIODevice::ReadOnly));
    EXPECT_EQ(QJsonDocument::fromJson(settings.readAll()).object().value("AppIconVersion"),
              QStringLiteral("24.0.0"))
        << "the settings still say the icons were imported";

    ASSERT_EQ(install().exitCode, 0);
    runTheInstalledProgramWithIcons();
    EXPECT_EQ(iconsDrawnBelow(home), drawn);
    EXPECT_TRUE(QFileInfo(data + QStringLiteral("desktop-icons.txt")).isFile());
    ASSERT_EQ(uninstall().exitCode, 0);
    EXPECT_EQ(iconsDrawnBelow(home), QStringList());
}

// Run as root through sudo, the uninstall removes the icons of the user who
// ran sudo as well, as that user, in the home the password database gives
// (here a copy of it, seen only by the uninstall, through a mount of its
// own, with a user at home in the test's folder): what that user's folders
// hold leads it to nothing that user could not remove.
TEST_F(InstallEndToEnd, AnUninstallThroughSudoRemovesTheIconsOfTheUserWhoRanIt) {
    if (::geteuid() != 0)
        GTEST_SKIP() << "an uninstall through sudo runs as root";
    const QString unshare = tool("unshare");
    if (unshare.isEmpty() || tool("setpriv").isEmpty() || tool("getent").isEmpty() ||
        run(unshare, {QStringLiteral("--mount"), QStringLiteral("--propagation"),
                      QStringLiteral("private"), QStringLiteral("true")})
                .exitCode != 0)
        GTEST_SKIP() << "needs unshare, a mount namespace, setpriv and getent (util-linux)";
    const uid_t uid = 65534; // the user's number, and its group's
    const QString name = QStringLiteral("tavi-sudo-user");
    // The user who ran sudo reaches the installation and that user's home.
    ASSERT_TRUE(QFile::setPermissions(work.path(), QFile::ReadOwner | QFile::WriteOwner |
                                                       QFile::ExeOwner | QFile::ReadOther |
                                                       QFile::ExeOther));
    prefix = work.path() + QStringLiteral("/usr/local");
    const QString rootHome = work.path() + QStringLiteral("/home");
    const QString userHome = work.path() + QStringLiteral("/user");
    const QString userIcons = userHome + QStringLiteral("/.local/share/icons/");
    ASSERT_TRUE(QDir(userIcons).mkpath(QStringLiteral("hicolor/48x48/mimetypes")));
    QFile own(userIcons + QStringLiteral("hicolor/48x48/mimetypes/text-x-own.png"));
    ASSERT_TRUE(own.open(QIODevice::WriteOnly));
    own.close();
    const QStringList userBefore = everythingBelow(userHome);

    ASSERT_EQ(install().exitCode, 0);
    runTheInstalledProgramWithIcons(rootHome);
    runTheInstalledProgramWithIcons(userHome);
    ASSERT_FALSE(iconsDrawnBelow(rootHome).isEmpty());
    ASSERT_FALSE(iconsDrawnBelow(userHome).isEmpty());
    // One of the user's folders of icons the program drew into turned into
    // a link to a folder of the system's with a picture of that name.
    const QString system = work.path() + QStringLiteral("/system/mimetypes");
    ASSERT_TRUE(QDir().mkpath(system));
    QFile systems(system + QStringLiteral("/application-illustrator.png"));
    ASSERT_TRUE(systems.open(QIODevice::WriteOnly));
    systems.close();
    const QString planted = userIcons + QStringLiteral("hicolor/16x16/mimetypes");
    ASSERT_TRUE(QDir(planted).removeRecursively());
    ASSERT_TRUE(QFile::link(system, planted));
    // The user's home is the user's.
    const Outcome chowned = run(tool("chown"), {QStringLiteral("-R"), QStringLiteral("-h"),
                                                QStringLiteral("%1:%1").arg(uid), userHome});
    ASSERT_EQ(chowned.exitCode, 0) << chowned.err.toStdString();

    // The password database as the uninstall sees it: that user's number
    // names the user at home in the test's folder.
    QFile passwd(QStringLiteral("/etc/passwd"));
    ASSERT_TRUE(passwd.open(QIODevice::ReadOnly));
    QByteArray users;
    for (const QByteArray& line : passwd.readAll().split('\n')) {
        if (!line.isEmpty() && line.split(':').value(2) != QByteArray::number(uid))
            users += line + '\n';
    }
    users += QStringLiteral("%1:x:%2:%2::%3:/bin/sh\n").arg(name).arg(uid).arg(userHome).toUtf8();
    QFile copy(work.path() + QStringLiteral("/passwd"));
    ASSERT_TRUE(copy.open(QIODevice::WriteOnly));
    copy.write(users);
    copy.close();
    // Root's environment under sudo: root's home, and who ran sudo.
    const auto throughSudo = [&](const QString& sudoUser, const QStringList& command) {
        QProcessEnvironment env = user(true, rootHome);
        env.insert(QStringLiteral("SUDO_USER"), sudoUser);
        env.insert(QStringLiteral("SUDO_UID"), QString::number(uid));
        env.insert(QStringLiteral("SUDO_GID"), QString::number(uid));
        return run(unshare,
                   QStringList{QStringLiteral("--mount"), QStringLiteral("--propagation"),
                               QStringLiteral("private"), QStringLiteral("--"),
                               QStringLiteral("sh"), QStringLiteral("-c"),
                               QStringLiteral("mount --bind \"$0\" /etc/passwd && exec \"$@\""),
                               copy.fileName()} +
                       command,
                   env);
    };
    // A machine whose names do not come from /etc/passwd alone (a cache
    // of them), or whose temporary folder lets nobody else in, cannot
    // stage this.
    const Outcome known =
        throughSudo(name, {tool("getent"), QStringLiteral("passwd"), QString::number(uid)});
    if (!known.out.contains(userHome))
        GTEST_SKIP() << "the password database does not come from /etc/passwd alone";
    for (QFileInfo folder(work.path()); !folder.isRoot(); folder.setFile(folder.absolutePath())) {
        if (!folder.permission(QFile::ExeOther))
            GTEST_SKIP() << "other users cannot reach " << folder.filePath().toStdString();
    }

    // A name that is not the one of that number removes nothing, and says
    // what the user runs instead.
    const QString driver = work.path() + QStringLiteral("/sudo-user.cmake");
    QFile script(driver);
    ASSERT_TRUE(script.open(QIODevice::WriteOnly));
    script.write("include(\"" + prefix.toUtf8() +
                 "/lib/tavi-ai/remove-desktop-icons.cmake\")\n"
                 "tavi_remove_sudo_users_desktop_icons()\n");
    script.close();
    const QStringList drawn = iconsDrawnBelow(userHome);
    const Outcome refused =
        throughSudo(QStringLiteral("someone-else"),
                    {QStringLiteral(TAVI_CMAKE_COMMAND), QStringLiteral("-P"), driver});
    EXPECT_EQ(refused.exitCode, 0) << refused.err.toStdString();
    EXPECT_TRUE(refused.err.contains(QStringLiteral("remove-desktop-icons.cmake")))
        << refused.err.toStdString();
    EXPECT_EQ(iconsDrawnBelow(userHome), drawn);

    const Outcome removed =
        throughSudo(name, {QStringLiteral(TAVI_CMAKE_COMMAND), QStringLiteral("-P"),
                           prefix + QStringLiteral("/lib/tavi-ai/uninstall.cmake")});
    ASSERT_EQ(removed.exitCode, 0) << removed.out.toStdString() << removed.err.toStdString();
    EXPECT_TRUE(removed.out.contains(QStringLiteral("Removing the document icons of ") + name))
        << removed.out.toStdString();
    EXPECT_FALSE(QFileInfo::exists(prefix));
    EXPECT_EQ(iconsDrawnBelow(rootHome), QStringList()) << "root's";
    EXPECT_TRUE(QFileInfo(systems.fileName()).isFile()) << "the system's picture stays";
    // The user's home holds what it held, the settings, and the link with
    // the folders it lies in.
    QStringList left = without(everythingBelow(userHome), userBefore);
    left.removeIf([](const QString& item) {
        return item.startsWith(QLatin1String(".local/share/Tavi Ai/"));
    });
    EXPECT_EQ(left, (QStringList{".local/share/icons/hicolor/16x16/",
                                 ".local/share/icons/hicolor/16x16/mimetypes"}));
    EXPECT_EQ(without(userBefore, everythingBelow(userHome)), QStringList());
    EXPECT_FALSE(
        QFileInfo::exists(userHome + QStringLiteral("/.local/share/Tavi Ai/desktop-icons.txt")));
}

// The README's command for the icons drawn by earlier versions, which kept
// no list, on icons of theirs in the layouts of the themes (with names of
// any bytes), beside the user's own files and folders and a link to a
// folder elsewhere: the icons go, and the folders they leave empty, and
// nothing else.
TEST_F(InstallEndToEnd, TheReadmesCommandForEarlierIconsLeavesNoEmptyFolder) {
    const QString command =
        readmeCommand(QStringLiteral("Icons drawn by earlier versions, which kept no list"));
    ASSERT_TRUE(command.contains(QLatin1String("find"))) << command.toStdString();
    const QString home = work.path() + QStringLiteral("/home");
    const QString icons = home + QStringLiteral("/.local/share/icons/");
    const QString elsewhere = work.path() + QStringLiteral("/elsewhere/mimetypes/");
    const auto put = [](const QString& path) {
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
    };
    for (const char* folder :
         {"hicolor/16x16/mimetypes/", "hicolor/48x48/mimetypes/", "Testtheme/mimetypes/64/",
          "Odd\nname/-x/mimetypes/", "Own/32x32/mimetypes/"}) {
        for (const char* name :
             {"application-illustrator.png", "application-postscript.png", "image-x-eps.png"})
            put(icons + QString::fromUtf8(folder) + QLatin1String(name));
    }
    // The user's own: an icon beside those, a theme's description, a folder
    // of the user's that is empty, a folder named like an icon; and a link
    // to a folder elsewhere that holds a picture of that name.
    put(icons + QStringLiteral("hicolor/48x48/mimetypes/text-x-own.png"));
    put(icons + QStringLiteral("Own/index.theme"));
    ASSERT_TRUE(QDir().mkpath(icons + QStringLiteral("hicolor/48x48/apps")));
    ASSERT_TRUE(QDir().mkpath(icons + QStringLiteral("hicolor/24x24/mimetypes/image-x-eps.png")));
    put(elsewhere + QStringLiteral("application-illustrator.png"));
    ASSERT_TRUE(QFile::link(QFileInfo(elsewhere).absolutePath(), icons + QStringLiteral("Linked")));

    QProcessEnvironment env = user(false);
    const Outcome ran = run(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), command}, env);
    EXPECT_EQ(ran.exitCode, 0) << ran.err.toStdString();
    EXPECT_EQ(ran.err, QString());
    EXPECT_EQ(everythingBelow(icons),
              (QStringList{"Linked", "Own/", "Own/index.theme", "hicolor/", "hicolor/24x24/",
                           "hicolor/24x24/mimetypes/", "hicolor/24x24/mimetypes/image-x-eps.png/",
                           "hicolor/48x48/", "hicolor/48x48/apps/", "hicolor/48x48/mimetypes/",
                           "hicolor/48x48/mimetypes/text-x-own.png"}));
    EXPECT_EQ(filesBelow(QFileInfo(elsewhere).absolutePath()),
              QStringList{"application-illustrator.png"});

    // With nothing else there, the icons' folder goes too.
    ASSERT_TRUE(QDir(icons).removeRecursively());
    put(icons + QStringLiteral("hicolor/16x16/mimetypes/application-illustrator.png"));
    EXPECT_EQ(run(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), command}, env).exitCode, 0);
    EXPECT_EQ(everythingBelow(home + QStringLiteral("/.local/share")), QStringList());
}

TEST_F(InstallEndToEnd, FoldersAndEntriesOfOthersStay) {
    // A prefix in use: its own command folder (empty) and another
    // program's entry for PDF documents.
    QDir().mkpath(prefix + QStringLiteral("/bin"));
    QDir().mkpath(prefix + QStringLiteral("/share/applications"));
    QFile viewer(prefix + QStringLiteral("/share/applications/viewer.desktop"));
    ASSERT_TRUE(viewer.open(QIODevice::WriteOnly));
    viewer.write("[Desktop Entry]\nType=Application\nName=Viewer\nExec=viewer %f\n"
                 "MimeType=application/pdf;\n");
    viewer.close();

    ASSERT_EQ(install().exitCode, 0);
    ASSERT_EQ(uninstall().exitCode, 0);
    EXPECT_TRUE(QFileInfo(prefix + QStringLiteral("/bin")).isDir()) << "it was there before";
    EXPECT_TRUE(QFileInfo::exists(viewer.fileName()));
    EXPECT_FALSE(QFileInfo::exists(prefix + QStringLiteral("/lib")));
    EXPECT_FALSE(QFileInfo::exists(prefix + QStringLiteral("/share/icons")));
    QFile cache(prefix + QStringLiteral("/share/applications/mimeinfo.cache"));
    if (cache.open(QIODevice::ReadOnly)) {
        EXPECT_FALSE(cache.readAll().contains("tavi-ai")) << "the cache names no removed program";
    }
}

TEST_F(InstallEndToEnd, APrefixTheDesktopCannotStartFromIsRefused) {
    for (const char* name : {"/opt/50% off", "/opt/a;b", "/opt/line\nbreak"}) {
        prefix = work.path() + QLatin1String(name);
        EXPECT_NE(install().exitCode, 0) << name;
        EXPECT_EQ(filesBelow(work.path()), QStringList()) << name << ": nothing installed";
    }
}

TEST_F(InstallEndToEnd, AStagedInstallNamesTheFinalPlaceAndLeavesTheDatabasesToThePackage) {
    const QString stage = work.path() + QStringLiteral("/stage");
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DESTDIR"), stage);
    prefix = QStringLiteral("/usr");
    const Outcome staged = install(env);
    ASSERT_EQ(staged.exitCode, 0) << staged.out.toStdString() << staged.err.toStdString();
    QFile entry(stage + QStringLiteral("/usr/share/applications/tavi-ai.desktop"));
    ASSERT_TRUE(entry.open(QIODevice::ReadOnly));
    EXPECT_TRUE(entry.readAll().split('\n').contains("Exec=/usr/bin/tavi-ai %F"));
    EXPECT_FALSE(
        QFileInfo::exists(stage + QStringLiteral("/usr/share/applications/mimeinfo.cache")));
    EXPECT_FALSE(QFileInfo::exists(stage + QStringLiteral("/usr/share/mime/mime.cache")));
    QFile list(stage + QStringLiteral("/usr/lib/tavi-ai/installed-files.txt"));
    ASSERT_TRUE(list.open(QIODevice::ReadOnly));
    EXPECT_TRUE(list.readAll().split('\n').contains("/usr/bin/tavi-ai"))
        << "the list names the files where the package puts them";
}

// The desktop's view, through its own tools, as a fresh user: the program
// opens Illustrator documents, and PDF, PostScript and EPS files open and
// are typed as before the install.
TEST_F(InstallEndToEnd, OnlyIllustratorDocumentsGoToTheProgram) {
    // xdg-mime reads the data folders split at blanks: a plain prefix.
    prefix = work.path() + QStringLiteral("/usr-local");
    const QString gio = tool("gio");
    const QString xdgMime = tool("xdg-mime");
    if (gio.isEmpty() || tool("update-desktop-database").isEmpty() ||
        tool("update-mime-database").isEmpty())
        GTEST_SKIP() << "the desktop's tools are not installed (scripts/install-deps --tests)";
    ASSERT_EQ(install().exitCode, 0);

    const QString ai = document(QStringLiteral("a.ai"), "%PDF-1.6\n%\xe2\xe3\xcf\xd3\n");
    const QString pdf = document(QStringLiteral("plain.pdf"), "%PDF-1.4\n%%EOF\n");
    const QString ps = document(QStringLiteral("plain.ps"), "%!PS-Adobe-3.0\nshowpage\n");
    const QString eps =
        document(QStringLiteral("plain.eps"), "%!PS-Adobe-3.0 EPSF-3.0\n%%BoundingBox: 0 0 1 1\n");
    const auto typeOf = [&](const QString& file, bool withInstallation) {
        return run(gio,
                   {QStringLiteral("info"), QStringLiteral("-a"),
                    QStringLiteral("standard::content-type"), file},
                   user(withInstallation))
            .out.section(QStringLiteral("standard::content-type: "), 1)
            .trimmed();
    };
    const auto gioDefault = [&](const QString& type, bool withInstallation) {
        return run(gio, {QStringLiteral("mime"), type}, user(withInstallation))
            .out.section(QLatin1Char('\n'), 0, 0);
    };
    const auto xdgDefault = [&](const QString& type, bool withInstallation) {
        return run(xdgMime, {QStringLiteral("query"), QStringLiteral("default"), type},
                   user(withInstallation))
            .out.trimmed();
    };

    EXPECT_EQ(typeOf(ai, true), QStringLiteral("application/illustrator"));
    EXPECT_TRUE(gioDefault(QStringLiteral("application/illustrator"), true)
                    .endsWith(QLatin1String("tavi-ai.desktop")));
    if (!xdgMime.isEmpty()) {
        EXPECT_EQ(xdgDefault(QStringLiteral("application/illustrator"), true),
                  QStringLiteral("tavi-ai.desktop"));
    }
    for (const QString& file : {pdf, ps, eps, ai})
        EXPECT_EQ(typeOf(file, true), typeOf(file, false)) << file.toStdString();
    for (const QString& file : {pdf, ps, eps}) {
        const QString type = typeOf(file, true);
        SCOPED_TRACE(type.toStdString());
        EXPECT_EQ(gioDefault(type, true), gioDefault(type, false));
        EXPECT_FALSE(gioDefault(type, true).contains(QLatin1String("tavi-ai")));
        if (!xdgMime.isEmpty()) {
            EXPECT_EQ(xdgDefault(type, true), xdgDefault(type, false));
        }
    }

    // gio opens the document with the installed program, which hands it to
    // the Illustrator version that made it.
    opensWithTheInstalledProgram({QStringLiteral("open")});

    ASSERT_EQ(uninstall().exitCode, 0);
    EXPECT_FALSE(QFileInfo::exists(prefix));
}

} // namespace
