// Opening the document from the chooser: the open queue, the open log, the
// mixed-version dialog and its three answers, Photoshop launches, Cancel
// and the double click.

#include <QApplication>
#include <QKeyEvent>
#include <QTimer>

#include "ChooserFixture.h"
#include "catalogue/ShellPath.h"

namespace {

// Both versions are added in SetUp, and neither is running until a test calls setRunning.
class OpeningTest : public ChooserFixture {
protected:
    // 2021 (25.2.0) not running, 2024 (28.0.0) running.
    void SetUp() override {
        ChooserFixture::SetUp();
        v2021 = addIllustrator(QStringLiteral("Adobe Illustrator 2021"), QStringLiteral("25.2.0"));
        v2024 = addIllustrator(QStringLiteral("Adobe Illustrator 2024"), QStringLiteral("28.0.0"));
    }

    // Queued paths are compared in ShellPath form, the form the open queue holds.
    QString shellPathOf(const FileClassPtr& fc) { return ShellPath(fc->File.absoluteFilePath()); }

    IllustratorApp::AppClassPtr v2021;
    IllustratorApp::AppClassPtr v2024;
};

// With no row selected, Open only closes the window: closed counts 1, and nothing is queued or
// logged.
TEST_F(OpeningTest, NoRowSelectedClosesWithoutOpening) {
    InfoWindow& w = open(document(QStringLiteral("a.ai"), QStringLiteral("27.0.0")));
    ASSERT_EQ(list().selectedRowIndex(), -1);
    w.OpenButton_Pressed();
    EXPECT_EQ(closed, 1);
    EXPECT_TRUE(v2021->OpenFilePaths.isEmpty());
    EXPECT_TRUE(IllustratorApp::LogText.isEmpty());
}

// The running 28.0.0 version was added second, so it is row 1. Opening the version that is already
// running raises no dialog.
TEST_F(OpeningTest, RunningVersionIsQueuedAndLogged) {
    setRunning(v2024->appPackege);
    FileClassPtr fc = document(QStringLiteral("Poster one.ai"), QStringLiteral("28.0.0"),
                               QStringLiteral("28.0.0"));
    InfoWindow& w = open(fc);
    ASSERT_EQ(list().selectedRowIndex(), 1);
    w.OpenButton_Pressed();
    EXPECT_TRUE(alerts.dialogs.isEmpty());
    EXPECT_EQ(v2024->OpenFilePaths, QStringList{shellPathOf(fc)});
    // The log gets one line whose fields are separated by " | ": time, name and version, then the
    // path with its created and saved versions, ending in a newline.
    EXPECT_EQ(IllustratorApp::LogText,
              QStringLiteral("2026-01-02 03:20:45 | Illustrator 2024 (28.0.0) | ") +
                  fc->File.absoluteFilePath() + QStringLiteral(" (created:28.0.0 saved:28.0.0)\n"));
    EXPECT_EQ(closed, 1);
}

// When no other version is running there is nothing to warn about, so the file is queued at once.
TEST_F(OpeningTest, NothingElseRunningQueuesWithoutAsking) {
    InfoWindow& w = open(document(QStringLiteral("a.ai"), QStringLiteral("25.2.0")));
    w.OpenButton_Pressed();
    EXPECT_TRUE(alerts.dialogs.isEmpty());
    EXPECT_EQ(v2021->OpenFilePaths.size(), 1);
}

// The queue does not merge duplicates; the same path stands in it twice.
TEST_F(OpeningTest, SameDocumentTwiceStandsTwiceInTheQueue) {
    FileClassPtr fc = document(QStringLiteral("a.ai"), QStringLiteral("25.2.0"));
    open(fc).OpenButton_Pressed();
    open(fc).OpenButton_Pressed();
    EXPECT_EQ(v2021->OpenFilePaths, QStringList({shellPathOf(fc), shellPathOf(fc)}));
}

TEST_F(OpeningTest, MixedVersionDialogAsksFirst) {
    setRunning(v2024->appPackege);
    InfoWindow& w = open(document(QStringLiteral("a.ai"), QStringLiteral("25.2.0"), QString(),
                                  kModeOtherVersionRunning));
    ASSERT_TRUE(w.m);
    bool bubbleDuringDialog = true;
    // Runs while the dialog is shown and records whether the pointer is still set at that moment;
    // the test expects it to be cleared.
    alerts.onDialog = [&](const MessageDialogSpec&) { bubbleDuringDialog = !w.m.isNull(); };
    // Action is the "Not Boot" answer.
    alerts.answers = {DialogButton::Action};
    w.OpenButton_Pressed();

    ASSERT_EQ(alerts.dialogs.size(), 1);
    const MessageDialogSpec& d = alerts.dialogs.first();
    EXPECT_EQ(d.icon, MessageDialogSpec::Caution);
    EXPECT_EQ(d.message, QStringLiteral("State to boot multiple Illustrator to continue."));
    EXPECT_EQ(d.explanation,
              QStringLiteral("Illustrator to start should keep only one as much as possible."));
    EXPECT_EQ(d.actionCaption, QStringLiteral("Not Boot"));
    EXPECT_TRUE(d.cancelVisible);
    EXPECT_EQ(d.cancelCaption, QStringLiteral("Quit Tavi Ai"));
    EXPECT_TRUE(d.alternateVisible);
    EXPECT_EQ(d.alternateCaption, QStringLiteral("Ignore warning"));
    EXPECT_EQ(d.parent, &w);
    EXPECT_EQ(host.frontmostRequests, 1);
    EXPECT_FALSE(bubbleDuringDialog);

    // "Not Boot": nothing queued, the window and its bubble stay.
    EXPECT_TRUE(w.m);
    EXPECT_TRUE(v2021->OpenFilePaths.isEmpty());
    EXPECT_TRUE(IllustratorApp::willBootAppClass.isEmpty());
    // A result of 0 means the window was not accepted.
    EXPECT_EQ(w.result(), 0);
    EXPECT_TRUE(host.quitCodes.isEmpty());
}

TEST_F(OpeningTest, IgnoreWarningMarksTheVersionAndQueues) {
    setRunning(v2024->appPackege);
    InfoWindow& w = open(document(QStringLiteral("a.ai"), QStringLiteral("25.2.0")));
    // Alternate is "Ignore warning". It puts v2021 into willBootAppClass, queues the file and
    // closes the window.
    alerts.answers = {DialogButton::Alternate};
    w.OpenButton_Pressed();
    EXPECT_EQ(IllustratorApp::willBootAppClass, QList<IllustratorApp::AppClassPtr>{v2021});
    EXPECT_EQ(v2021->OpenFilePaths.size(), 1);
    EXPECT_EQ(closed, 1);

    // A later window no longer asks, and shows the version as "will boot"
    // with "Cancel Boot" on the Quit button.
    InfoWindow& again = open(document(QStringLiteral("b.ai"), QStringLiteral("25.2.0")));
    EXPECT_EQ(list().cellTextAt(0, 2), QStringLiteral("will boot"));
    EXPECT_EQ(again.QuitButton()->text(), QStringLiteral("Cancel Boot"));
    again.OpenButton_Pressed();
    // The dialog count stays at 1, so the marked version is opened without asking again, and it is
    // not added to willBootAppClass twice.
    EXPECT_EQ(alerts.dialogs.size(), 1);
    EXPECT_EQ(v2021->OpenFilePaths.size(), 2);
    EXPECT_EQ(IllustratorApp::willBootAppClass.size(), 1);
}

TEST_F(OpeningTest, QuitTaviAiQuitsAndQueuesNothing) {
    setRunning(v2024->appPackege);
    InfoWindow& w = open(document(QStringLiteral("a.ai"), QStringLiteral("25.2.0")));
    // Cancel is the quit answer. It quits with code 0 and neither queues, marks nor logs anything.
    alerts.answers = {DialogButton::Cancel};
    w.OpenButton_Pressed();
    EXPECT_EQ(host.quitCodes, QList<int>{0});
    EXPECT_TRUE(v2021->OpenFilePaths.isEmpty());
    EXPECT_TRUE(IllustratorApp::willBootAppClass.isEmpty());
    EXPECT_TRUE(IllustratorApp::LogText.isEmpty());
    EXPECT_EQ(closed, 1);
}

TEST_F(OpeningTest, PhotoshopDocumentOpensAtOnce) {
    auto ps = addPhotoshop(QStringLiteral("Adobe Photoshop 2024"), QStringLiteral("25.0.0"));
    FileClassPtr fc = photoshopDocument(QStringLiteral("p q.psd"));
    InfoWindow& w = open(fc);
    list().setSelectedRowIndex(0);
    w.OpenButton_Pressed();
    const QString app = ShellPath(ps->appPackege.absoluteFilePath());
    // This kind of document is opened by one shell command, "open -a app file && open app", and
    // not through the queue or the log.
    EXPECT_EQ(shell.commands, QStringList{QStringLiteral("open -a ") + app + QLatin1Char(' ') +
                                          shellPathOf(fc) + QStringLiteral(" && open ") + app});
    EXPECT_TRUE(alerts.dialogs.isEmpty());
    EXPECT_TRUE(IllustratorApp::LogText.isEmpty());
    EXPECT_EQ(closed, 1);
}

TEST_F(OpeningTest, RowWithoutRecordClosesTheWindow) {
    InfoWindow& w = open(document(QStringLiteral("a.ai"), QStringLiteral("25.2.0")));
    // Clearing row 0's tag leaves OpenFile no record to open, so it only closes the window.
    list().setCellTagAt(0, 0, QVariant());
    w.OpenFile(0);
    EXPECT_EQ(closed, 1);
    EXPECT_TRUE(v2021->OpenFilePaths.isEmpty());
    EXPECT_TRUE(IllustratorApp::LogText.isEmpty());
}

TEST_F(OpeningTest, CancelAndEscapeCloseWithoutOpening) {
    for (bool escape : {false, true}) {
        InfoWindow& w = open(document(QStringLiteral("a.ai"), QStringLiteral("25.2.0")));
        ASSERT_EQ(list().selectedRowIndex(), 0);
        // ShowModal blocks in its own event loop, so the key or click is posted with a zero-delay
        // timer and runs once that loop is running.
        QTimer::singleShot(0, &w, [&] {
            if (escape) {
                QKeyEvent key(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
                QApplication::sendEvent(&w, &key);
            } else {
                w.CancelButton()->click();
            }
        });
        w.ShowModal();
        EXPECT_FALSE(w.isVisible());
        // Closing without opening also clears the selection.
        EXPECT_EQ(list().selectedRowIndex(), -1);
        EXPECT_TRUE(v2021->OpenFilePaths.isEmpty());
    }
}

TEST_F(OpeningTest, ReturnPressesTheDefaultOpenButton) {
    InfoWindow& w = open(document(QStringLiteral("a.ai"), QStringLiteral("25.2.0")));
    // Return reaches the Open button as the window's default button, so the preselected version is
    // queued.
    QTimer::singleShot(0, &w, [&] {
        QKeyEvent key(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QApplication::sendEvent(&w, &key);
    });
    w.ShowModal();
    EXPECT_EQ(v2021->OpenFilePaths.size(), 1);
}

struct DoubleClickCase {
    const char* name;
    bool command;
    bool option;
    bool openableRow;
    bool opens;
};

class DoubleClick : public OpeningTest, public ::testing::WithParamInterface<DoubleClickCase> {};

// Row 0 is v2021, which matches the created 25.2.0 and is openable; row 1 is v2024. A double click
// opens only with Command held, and then only on an openable row or with Option also held.
TEST_P(DoubleClick, NeedsCommandAndAnOpenableRowOrOption) {
    const DoubleClickCase& c = GetParam();
    open(document(QStringLiteral("a.ai"), QStringLiteral("25.2.0")));
    list().setSelectedRowIndex(c.openableRow ? 0 : 1);
    keyboard.command = c.command;
    keyboard.option = c.option;
    emit list().DoublePressed();
    // Checks the queue of the version on the selected row.
    const auto& queue = c.openableRow ? v2021->OpenFilePaths : v2024->OpenFilePaths;
    EXPECT_EQ(queue.size(), c.opens ? 1 : 0);
}

// A plain double click never opens, and neither does Option alone.
INSTANTIATE_TEST_SUITE_P(
    Keys, DoubleClick,
    ::testing::Values(DoubleClickCase{"plain", false, false, true, false},
                      DoubleClickCase{"option_only", false, true, false, false},
                      DoubleClickCase{"command_openable", true, false, true, true},
                      DoubleClickCase{"command_not_openable", true, false, false, false},
                      DoubleClickCase{"command_option_not_openable", true, true, false, true}),
    [](const auto& param) { return std::string(param.param.name); });

} // namespace
