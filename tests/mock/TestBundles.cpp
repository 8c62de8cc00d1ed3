/*
 * Builds fake application bundles in a folder of its own and starts, watches and stops what they
 * run. Each bundle gets an Info.plist from PlistFiles and, when asked, a copy of fake_app as its
 * executable; launches are counted from the JSON lines in the file named after the executable plus
 * .log, and running processes are found in /proc by their executable's path. The destructor kills
 * whatever still runs from the folder.
 */
#include "mock/TestBundles.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>
#include <QThread>

#include <csignal>
#include <sys/syscall.h>
#include <sys/types.h>

#include "catalogue/PropertyList.h"
#include "mock/PlistFiles.h"

namespace {

class FixedFolder final : public ApplicationsFolder {
public:
    explicit FixedFolder(QString dir) : m_dir(std::move(dir)) {}
    QString path() override { return m_dir; }

private:
    QString m_dir;
};

// Processes whose executable lies under the folder, read from /proc.
QList<qint64> pidsUnder(const QString& folder) {
    QList<qint64> pids;
    const QString prefix = QDir(folder).canonicalPath() + QLatin1Char('/');
    // An unresolvable folder gives an empty canonical path and a prefix of just "/"; returning
    // here keeps every process on the system from matching.
    if (prefix.size() < 2)
        return pids;
    const QStringList entries =
        QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString& entry : entries) {
        bool ok = false;
        const qint64 pid = entry.toLongLong(&ok);
        if (!ok)
            continue;
        // When the link cannot be read the target is empty and matches nothing.
        const QString exe =
            QFile::symLinkTarget(QStringLiteral("/proc/") + entry + QStringLiteral("/exe"));
        // The trailing slash keeps a sibling such as folder2 from matching folder.
        if (exe.startsWith(prefix))
            pids.append(pid);
    }
    return pids;
}

bool writeFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
           file.write(bytes) == bytes.size();
}

} // namespace

// m_folder is built from m_dir's path, so m_dir must be constructed first.
TestBundles::TestBundles() : m_folder(std::make_unique<FixedFolder>(m_dir.path())) {}

TestBundles::~TestBundles() {
    // Runs before the members are destroyed, so the processes are killed while their folder is
    // still in place.
    killAll();
}

QString TestBundles::path() const {
    return m_dir.path();
}

ApplicationsFolder& TestBundles::folder() {
    return *m_folder;
}

QString TestBundles::fakeAppPath() {
    return QStringLiteral(TAVI_TOOLS_DIR "/fake_app");
}

QFileInfo TestBundles::addBundle(const Spec& spec) {
    const QString bundle = m_dir.path() + QLatin1Char('/') +
                           (spec.folder.isEmpty() ? QString() : spec.folder + QLatin1Char('/')) +
                           spec.bundleName;
    QDir().mkpath(bundle + QStringLiteral("/Contents/MacOS"));
    QDir().mkpath(bundle + QStringLiteral("/Contents/Resources"));
    if (spec.format != PlistFormat::None) {
        // Version and executable go in after the extra keys and so replace any of the same name
        // there.
        QVariantMap info = spec.extraKeys;
        if (!spec.version.isEmpty())
            info.insert(QStringLiteral("CFBundleVersion"), spec.version);
        if (!spec.executable.isEmpty())
            info.insert(QStringLiteral("CFBundleExecutable"), spec.executable);
        const QByteArray bytes = spec.format == PlistFormat::Binary ? PlistFiles::toBinary(info)
                                                                    : PlistFiles::toXml(info);
        writeFile(bundle + QStringLiteral("/Contents/Info.plist"), bytes);
    }
    if (spec.copyExecutable && !spec.executable.isEmpty()) {
        const QString exe = bundle + QStringLiteral("/Contents/MacOS/") + spec.executable;
        // QFile::copy does not overwrite, so an executable from an earlier call is removed first.
        QFile::remove(exe);
        QFile::copy(fakeAppPath(), exe);
        QFile::setPermissions(exe, QFile::permissions(exe) | QFile::ExeOwner | QFile::ExeUser);
    }
    for (const QString& name : spec.resources)
        writeFile(bundle + QStringLiteral("/Contents/Resources/") + name, name.toUtf8());
    return QFileInfo(bundle);
}

QFileInfo TestBundles::addIllustrator(const QString& folder, const QString& version,
                                      PlistFormat format) {
    Spec spec;
    spec.folder = folder;
    spec.version = version;
    spec.format = format;
    return addBundle(spec);
}

QFileInfo TestBundles::addPhotoshop(const QString& folder, const QString& bundleName,
                                    const QString& version, const QString& productVersion,
                                    PlistFormat format) {
    Spec spec;
    spec.folder = folder;
    spec.bundleName = bundleName;
    spec.version = version;
    spec.format = format;
    spec.executable = QStringLiteral("Adobe Photoshop");
    if (!productVersion.isEmpty())
        spec.extraKeys.insert(QStringLiteral("Adobe Product Version"), productVersion);
    return addBundle(spec);
}

QString TestBundles::executableOf(const QFileInfo& bundle) {
    const QVariant info =
        PropertyList::readFile(bundle.absoluteFilePath() + QStringLiteral("/Contents/Info.plist"));
    const QString name = PropertyList::stringValue(info, QStringLiteral("CFBundleExecutable"));
    return name.isEmpty() ? QString()
                          : bundle.absoluteFilePath() + QStringLiteral("/Contents/MacOS/") + name;
}

qint64 TestBundles::start(const QFileInfo& bundle, const QStringList& arguments) {
    const QString exe = executableOf(bundle);
    if (exe.isEmpty())
        return 0;
    // Counted before the start, so the wait below looks for exactly one more log line than there
    // was.
    const int before = static_cast<int>(launches(bundle).size());
    QProcess process;
    process.setProgram(exe);
    process.setArguments(arguments);
    process.setStandardInputFile(QProcess::nullDevice());
    process.setStandardOutputFile(QProcess::nullDevice());
    qint64 pid = 0;
    if (!process.startDetached(&pid))
        return 0;
    // Returns 0 when there is no executable, the start fails, or no new launch line appears in
    // time.
    return waitForLaunches(bundle, before + 1) ? pid : 0;
}

QList<qint64> TestBundles::runningPids(const QFileInfo& bundle) const {
    return pidsUnder(bundle.absoluteFilePath());
}

bool TestBundles::stop(const QFileInfo& bundle, int timeoutMs) {
    // SIGTERM only; a process that does not end by the deadline is left running and false is
    // returned.
    for (const qint64 pid : runningPids(bundle))
        ::kill(static_cast<pid_t>(pid), SIGTERM);
    const QDeadlineTimer deadline(timeoutMs);
    while (!runningPids(bundle).isEmpty()) {
        if (deadline.hasExpired())
            return false;
        QThread::msleep(10);
    }
    return true;
}

void TestBundles::setRefuseQuit(const QFileInfo& bundle, bool refuse) {
    const QString flag = executableOf(bundle) + QStringLiteral(".refuse-quit");
    if (refuse)
        writeFile(flag, {});
    else
        QFile::remove(flag);
}

QList<QJsonObject> TestBundles::launches(const QFileInfo& bundle) const {
    QList<QJsonObject> result;
    // A bundle whose Info.plist names no executable has nothing to log; its
    // log name would otherwise be ".log" in whatever folder the test runs in.
    const QString exe = executableOf(bundle);
    if (exe.isEmpty())
        return result;
    QFile log(exe + QStringLiteral(".log"));
    if (!log.open(QIODevice::ReadOnly))
        return result;
    QList<QByteArray> lines = log.readAll().split('\n');
    // "a\nb\n" splits into a, b and an empty last element, which is dropped; "a\nb" drops b until
    // its line feed arrives.
    lines.removeLast(); // unfinished (or empty) after the last line feed
    for (const QByteArray& line : lines) {
        if (!line.isEmpty())
            result.append(QJsonDocument::fromJson(line).object());
    }
    return result;
}

QList<QStringList> TestBundles::launchArguments(const QFileInfo& bundle) const {
    QList<QStringList> result;
    for (const QJsonObject& launch : launches(bundle)) {
        QStringList args;
        for (const QJsonValue& arg : launch.value(QStringLiteral("args")).toArray())
            args.append(arg.toString());
        result.append(args);
    }
    return result;
}

bool TestBundles::waitForLaunches(const QFileInfo& bundle, int count, int timeoutMs) const {
    const QDeadlineTimer deadline(timeoutMs);
    // Rereads the whole log every 5 ms until it holds count lines; false if the deadline passes
    // first.
    while (launches(bundle).size() < count) {
        if (deadline.hasExpired())
            return false;
        QThread::msleep(5);
    }
    return true;
}

bool TestBundles::alive(qint64 pid) {
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return false;
    // "pid (name) state ...": the name may hold anything, so the state
    // follows the last parenthesis.
    const QByteArray line = stat.readAll();
    const qsizetype close = line.lastIndexOf(')');
    // close + 2 skips the parenthesis and its space: "42 (a) b) S ..." gives S. A 'Z' state or a
    // pid without a /proc entry counts as not alive.
    return close > 0 && line.size() > close + 2 && line.at(close + 2) != 'Z';
}

QList<QStringList> TestBundles::settledLaunchArguments(const QFileInfo& bundle) const {
    // The wait's result is ignored; it only lets each running process log its launch before the
    // arguments are read.
    waitForLaunches(bundle, static_cast<int>(runningPids(bundle).size()));
    return launchArguments(bundle);
}

bool TestBundles::untouched(qint64 pid) {
    const QDeadlineTimer deadline(60000);
    while (alive(pid) && !deadline.hasExpired()) {
        // The call a process sleeps in, or "running".
        QFile call(QStringLiteral("/proc/%1/syscall").arg(pid));
        if (call.open(QIODevice::ReadOnly) &&
            call.readAll().split(' ').value(0).toLong() == SYS_rt_sigtimedwait)
            return true;
        QThread::msleep(2);
    }
    return false;
}

void TestBundles::killAll() {
    const QList<qint64> pids = pidsUnder(m_dir.path());
    for (const qint64 pid : pids)
        ::kill(static_cast<pid_t>(pid), SIGKILL);
    const QDeadlineTimer deadline(60000);
    // Waits up to 60 s for the killed processes to leave /proc and returns silently on timeout.
    while (!pidsUnder(m_dir.path()).isEmpty() && !deadline.hasExpired())
        QThread::msleep(5);
}
