// The opening decision, the open queues, the will-boot list and the launch.
#include "catalogue/IllustratorApp.h"

#include <QDir>

#include "catalogue/RunningBundles.h"
#include "catalogue/ShellPath.h"
#include "catalogue/VersionText.h"
#include "inspection/FileInfo.h"
#include "platform/Clock.h"
#include "platform/Keyboard.h"
#include "platform/Shell.h"
#include "settings/Preferences.h"
#include "support/Globals.h"
#include "texts/Localized.h"

namespace IllustratorApp {

namespace {

// Versions and paths are compared ignoring letter case.
bool sameText(const QString& a, const QString& b) {
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// The empty-path check comes first because a default-constructed QFileInfo has an empty path. Such
// an entry counts as unusable whether or not exists() would say otherwise.
bool usable(const QFileInfo& bundle) {
    return !bundle.filePath().isEmpty() && bundle.exists();
}

// Two bundles count as the same when their absolute paths differ only in letter case.
bool sameNativePath(const QFileInfo& a, const QFileInfo& b) {
    return sameText(a.absoluteFilePath(), b.absoluteFilePath());
}

// "yyyy-MM-dd HH:mm:ss", written digit by digit: a batch writes a line per
// document, and the general date formatter costs more than the rest of the
// line.
QString logTime(const QDateTime& when) {
    const QDate date = when.date();
    const QTime time = when.time();
    // Four year digits cannot hold an invalid time or a year outside 0 to 9999, so those cases go
    // to the general formatter.
    if (!when.isValid() || date.year() < 0 || date.year() > 9999)
        return when.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    // Nineteen characters is the fixed length of the pattern, e.g. "yyyy-MM-dd HH:mm:ss".
    char16_t text[19];
    // Digits are written right to left. The modulo pads with leading zeros: put(5, 3, 2) writes
    // '0' at 5 and '3' at 6. A value with more digits than asked for loses its high digits, which
    // the year guard prevents.
    const auto put = [&text](int at, int value, int digits) {
        for (int i = digits - 1; i >= 0; --i, value /= 10)
            text[at + i] = static_cast<char16_t>(u'0' + value % 10);
    };
    put(0, date.year(), 4);
    text[4] = u'-';
    put(5, date.month(), 2);
    text[7] = u'-';
    put(8, date.day(), 2);
    text[10] = u' ';
    put(11, time.hour(), 2);
    text[13] = u':';
    put(14, time.minute(), 2);
    text[16] = u':';
    put(17, time.second(), 2);
    return QString(reinterpret_cast<const QChar*>(text), 19);
}

} // namespace

// The result is true only when the document is queued, or, with checkOnly, would be queued. Every
// path that returns false leaves InfoWindowMode explaining why.
bool openWithSameApp(const FileClassPtr& fc, bool checkOnly) {
    if (fc->IsSavedLowerVersion) {
        fc->InfoWindowMode = kModeCompatibleDowngraded;
        return false;
    }
    if (AppClassALL.isEmpty()) {
        fc->InfoWindowMode = kModeNoIllustratorInstalled;
        return false;
    }
    const QString createdMajor = VersionText::majorPart(fc->Determine_Created);
    const QString createdMinor = VersionText::minorPart(fc->Determine_Created);

    const QList<AppClassPtr> apps = AppClassALL; // the entries present now
    for (const AppClassPtr& app : apps) {
        // An entry of another major version records kModeNoMatchingMajor and the loop goes on. If
        // no entry matches, that mode remains and the function ends at the final return false.
        if (!sameText(VersionText::majorPart(app->version), createdMajor)) {
            fc->InfoWindowMode = kModeNoMatchingMajor;
            continue;
        }
        fc->InfoWindowMode = kModeNoWarning;
        // With 1, the first entry of the created major version is accepted whatever its minor
        // version. With 0 or 2, the minor version must match as well.
        const qint64 condition = Preferences::pConditionsForOpeningAiFile;
        if (condition == 1)
            return openWithSameAppCommonCheck(fc, app, checkOnly);
        if (condition == 0 || condition == 2) {
            if (sameText(VersionText::minorPart(app->version), createdMinor))
                return openWithSameAppCommonCheck(fc, app, checkOnly);
            // A later entry of the same major version may carry the minor one.
            if (!AppVerAllMajorAndMinor.contains(createdMajor + QLatin1Char('.') + createdMinor,
                                                 Qt::CaseInsensitive)) {
                fc->InfoWindowMode = kModeNoMatchingMinor;
                return false;
            }
        }
    }
    return false;
}

bool openWithSameAppCommonCheck(const FileClassPtr& fc, const AppClassPtr& app, bool checkOnly) {
    // A version that is not running is refused while another major version runs. A version already
    // running passes without the process check.
    if (!IsAppBooted(app->appPackege) && isOtherVerAppBooted(app->version)) {
        fc->InfoWindowMode = kModeOtherVersionRunning;
        return false;
    }
    fc->InfoWindowMode = kModeNoWarning;
    // With the Command key held, or with condition 2, the result is false with no warning mode
    // set, so nothing is queued.
    if (Keyboard::instance().commandKey() || Preferences::pConditionsForOpeningAiFile == 2)
        return false;
    // checkOnly reports the decision without queueing the document or writing a log line.
    if (checkOnly)
        return true;
    // The queue holds shell paths, ready to be joined with blanks for OpenWith.
    app->OpenFilePaths.append(ShellPath(fc->File));
    AppendLogText(fc, app);
    return true;
}

void AppendLogText(const FileClassPtr& fc, const AppClassPtr& app) {
    const QString when = logTime(Clock::instance().now());
    const QString version = VersionLabel(app->version);
    const QString document = QDir::toNativeSeparators(fc->File.absoluteFilePath()) +
                             QStringLiteral(" (created:") + fc->Determine_Created +
                             QStringLiteral(" saved:") + fc->Determine_Saved + QLatin1Char(')');
    // Example line: "<time> | Illustrator <name> (25.3.1) | /path/doc.ai (created:25.3
    // saved:25.3)".
    LogText += when + QStringLiteral(" | ") + version + QStringLiteral(" | ") + document +
               QLatin1Char('\n');
}

QString VersionLabel(const QString& version) {
    return QStringLiteral("Illustrator ") + FileInfo::VersionName(version) + QStringLiteral(" (") +
           version + QLatin1Char(')');
}

// An empty or missing bundle is never reported, even when an entry in the list has its path.
bool IsWillBootApp(const QFileInfo& app) {
    if (!usable(app))
        return false;
    for (const AppClassPtr& entry : willBootAppClass) {
        if (sameNativePath(entry->appPackege, app))
            return true;
    }
    return false;
}

void RemoveWillBootApp(const QFileInfo& app) {
    if (!usable(app))
        return;
    // The index only advances when nothing was removed, so consecutive matches are all removed.
    for (qsizetype i = 0; i < willBootAppClass.size();) {
        const AppClassPtr entry = willBootAppClass.at(i);
        if (sameNativePath(entry->appPackege, app)) {
            // The entry is shared with the catalogue lists, so clearing its queue here also
            // empties the queue seen through those lists.
            entry->OpenFilePaths.clear();
            willBootAppClass.removeAt(i);
        } else {
            ++i;
        }
    }
}

bool OpenWith(const QFileInfo& bundle, const QString& paths, Shell::Result* result) {
    // An empty path text has nothing to launch and counts as success.
    if (paths.isEmpty())
        return true;
    // A bundle removed while its documents were queued is a failed launch.
    if (!usable(bundle) || !QFileInfo::exists(bundle.absoluteFilePath())) {
        // An exit code of -1 marks a command that never ran; ReportLaunchFailure reads a negative
        // code that way when the bundle still exists.
        if (result)
            *result = {-1, QString(), QString()};
        return false;
    }
    const QString app = ShellPath(bundle);
    // The second open runs only if the first succeeded, and opens the application itself. The exit
    // code covers the whole command line.
    const Shell::Result ran =
        Shell::instance().run(QStringLiteral("open -a ") + app + QLatin1Char(' ') + paths +
                              QStringLiteral(" && open ") + app);
    // Called after every run, whether or not the launch succeeded.
    RunningBundles::mayHaveChanged();
    if (result)
        *result = ran;
    return ran.exitCode == 0;
}

void ReportLaunchFailure(const QString& label, const QFileInfo& bundle, qsizetype count,
                         const Shell::Result& result) {
    QString reason;
    // A missing bundle is checked first, so it wins over any exit code. Without it, a negative
    // code means the command did not run; otherwise the status is shown.
    if (!QFileInfo::exists(bundle.absoluteFilePath()))
        reason = Localized::kAlert_ApplicationGone().arg(bundle.absoluteFilePath());
    else if (result.exitCode < 0)
        reason = Localized::kAlert_LaunchNotRun();
    else
        reason = Localized::kAlert_LaunchStatus().arg(result.exitCode);
    // The shell's own words, in whatever language it speaks, wait behind
    // "Show Details"; a few lines of them.
    const QString said =
        (result.errors + result.output).trimmed().section(QLatin1Char('\n'), 0, 2).left(400);
    // One pass over the text, so that a label holding "%2" stays as it is.
    const QString message =
        count == 1 ? Localized::kAlert_LaunchFailedOne() : Localized::kAlert_LaunchFailedMany();
    // Both placeholders are filled in a single arg call.
    Globals::ShowAlertModalOK(message.arg(label, QString::number(count)), reason, nullptr, said);
}

} // namespace IllustratorApp
