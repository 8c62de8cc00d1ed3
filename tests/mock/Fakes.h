#pragma once

// Fakes of the platform seams. Install one for the length of a test with
// its guard, e.g.
//     FakeAlerts alerts;
//     Alerts::ScopedOverride useAlerts(&alerts);

#include <QByteArray>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <deque>
#include <functional>
#include <stdexcept>

#include "platform/Alerts.h"
#include "platform/AppHost.h"
#include "platform/ApplicationsFolder.h"
#include "platform/Clock.h"
#include "platform/DocumentIcons.h"
#include "platform/IconProvider.h"
#include "platform/Keyboard.h"
#include "platform/ProcessList.h"
#include "platform/RecentProcesses.h"
#include "platform/Shell.h"

// Records every message box and dialog; dialogs answer from a queue of
// buttons (the action button when the queue is empty).
class FakeAlerts : public Alerts {
public:
    void messageBox(const QString& text) override { messages.append(text); }
    DialogButton showDialog(const MessageDialogSpec& spec) override {
        dialogs.append(spec);
        if (onDialog)
            onDialog(spec);
        if (answers.empty())
            return DialogButton::Action;
        const DialogButton answer = answers.front();
        answers.pop_front();
        return answer;
    }

    QStringList messages;
    QList<MessageDialogSpec> dialogs;
    std::deque<DialogButton> answers;
    std::function<void(const MessageDialogSpec&)> onDialog;
};

// A clock that moves only when told to, or by the delays it is asked for.
class FakeClock : public Clock {
public:
    qint64 ticks() override { return m_micros * 60 / 1'000'000; }
    qint64 microseconds() override { return m_micros; }
    QDateTime now() override { return m_start.addMSecs(m_micros / 1000); }
    void delay(double seconds) override {
        delays.append(seconds);
        if (onDelay)
            onDelay(seconds);
        advance(static_cast<qint64>(seconds * 1'000'000));
    }
    void advance(qint64 micros) { m_micros += micros; }
    void setNow(const QDateTime& start) { m_start = start; }

    QList<double> delays;
    std::function<void(double)> onDelay;

private:
    qint64 m_micros = 1'000'000'000;
    QDateTime m_start = QDateTime(QDate(2026, 1, 2), QTime(3, 4, 5));
};

class FakeKeyboard : public Keyboard {
public:
    bool commandKey() override {
        ++commandReads;
        return command;
    }
    bool optionKey() override {
        ++optionReads;
        return option;
    }
    bool command = false;
    bool option = false;
    int commandReads = 0;
    int optionReads = 0;
};

// A process list made up by the test; counts its walks. A listed process
// runs a file when its executable and the file resolve to the same path, so
// the files must exist. Every quit request is recorded, also one that does
// not reach its process. A process has details and an environment only
// when the test gives it some.
class FakeProcessList : public ProcessList {
public:
    // A walk of another process list is not this one's.
    FakeProcessList() { RecentProcesses::drop(); }
    ~FakeProcessList() override {
        RecentProcesses::drop();
        RecentProcesses::stopWatchingStarts();
    }

    QList<RunningProcess> processes() override {
        ++walks;
        return running;
    }
    bool runs(qint64 pid, const ProgramFile& program) override {
        const QString wanted =
            QFileInfo(QFile::decodeName(QByteArray::fromStdString(program.path())))
                .canonicalFilePath();
        for (const RunningProcess& process : running) {
            if (process.pid == pid)
                return !wanted.isEmpty() &&
                       QFileInfo(process.executable).canonicalFilePath() == wanted;
        }
        return false;
    }
    std::optional<ProcessDetails> details(qint64 pid) override {
        const auto found = detailsOf.constFind(pid);
        if (found == detailsOf.constEnd())
            return std::nullopt;
        return *found;
    }
    std::optional<QList<QByteArray>> environment(qint64 pid) override {
        const auto found = environmentOf.constFind(pid);
        if (found == environmentOf.constEnd())
            return std::nullopt;
        return *found;
    }
    bool requestQuit(qint64 pid, const QString& file) override {
        quitRequests.append(pid);
        if (!runsFile(pid, file))
            return false;
        if (onQuit)
            return onQuit(pid);
        return true;
    }
    // Starts of the program itself: whether one came since the watch
    // began (by default always, as a list that cannot tell); a start seen
    // is forgotten as the watch begins anew, unless the test keeps it
    // pending as a start still inside its exec would be.
    bool watchOwnStarts() override {
        ++ownStartWatches;
        const bool seen = ownStartSeen;
        ownStartSeen = ownStartPending;
        return seen;
    }
    bool ownStartSinceWatch() override { return ownStartSeen; }
    void endOwnStartWatch() override { ++ownStartWatchEnds; }
    QList<RunningProcess> running;
    bool ownStartSeen = true;
    bool ownStartPending = false;
    int ownStartWatches = 0;
    int ownStartWatchEnds = 0;
    QHash<qint64, ProcessDetails> detailsOf;
    QHash<qint64, QList<QByteArray>> environmentOf;
    QList<qint64> quitRequests;
    std::function<bool(qint64)> onQuit;
    int walks = 0;
};

class FakeApplicationsFolder : public ApplicationsFolder {
public:
    explicit FakeApplicationsFolder(QString dir) : folder(std::move(dir)) {}
    QString path() override { return folder; }
    QString folder;
};

// Records shell commands instead of running them.
class FakeShell : public Shell {
public:
    Result run(const QString& commandLine) override {
        commands.append(commandLine);
        if (respond)
            return respond(commandLine);
        return {};
    }
    QStringList commands;
    std::function<Result(const QString&)> respond;
};

// The application object as the core sees it; quit requests are recorded
// and may be made to throw.
class FakeAppHost : public AppHost {
public:
    QString executableName() override { return name; }
    QString executablePath() override { return path; }
    QString resourcesFolder() override { return resources; }
    qint64 nonReleaseVersion() override { return build; }
    void quit(int exitCode) override {
        quitCodes.append(exitCode);
        if (throwsOnQuit > 0) {
            --throwsOnQuit;
            throw std::runtime_error("quit refused");
        }
    }
    void setFrontmost() override { ++frontmostRequests; }

    QString name = QStringLiteral("Tavi Ai");
    QString path;
    QString resources;
    qint64 build = 190;
    QList<int> quitCodes;
    int throwsOnQuit = 0;
    int frontmostRequests = 0;
};

// The desktop's document icons: each pair shown is recorded; whether those
// shown earlier are gone answers from the test.
class FakeDocumentIcons : public DocumentIcons {
public:
    bool show(const QString& illustratorIcon, const QString& epsIcon) override {
        shown.append({illustratorIcon, epsIcon});
        if (whileShowing)
            whileShowing();
        return true;
    }
    bool shownIconsGone() override { return gone; }

    QList<QStringList> shown;
    std::function<void()> whileShowing;
    bool gone = false;
};

// A picture that remembers what it was made of.
class FakePicture : public Picture {
public:
    FakePicture(QString what, int points) : kind(std::move(what)), size(points) {}
    QString kind; // "file:<path>", "caution" or "stop"
    int size;
};

// Icons without a display: each request is recorded and answered with a
// FakePicture.
class FakeIconProvider : public IconProvider {
public:
    PicturePtr fileIcon(const QString& path, int size) override {
        return record(QStringLiteral("file:") + path, size);
    }
    PicturePtr cautionIcon(int size) override { return record(QStringLiteral("caution"), size); }
    PicturePtr stopIcon(int size) override { return record(QStringLiteral("stop"), size); }
    QStringList requests;

private:
    PicturePtr record(const QString& kind, int size) {
        requests.append(kind + QLatin1Char('@') + QString::number(size));
        return std::make_shared<FakePicture>(kind, size);
    }
};
