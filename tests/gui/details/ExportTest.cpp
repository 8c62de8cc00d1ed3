// The details sheet's text export: the text, the save panel, the file with
// its encoding attribute, and the clipboard.
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

#include "mock/QtPrinters.h"

#include <sys/xattr.h>

#include <functional>
#include <memory>

#include "SheetProbe.h"
#include "catalogue/ShellPath.h"
#include "mock/Fakes.h"
#include "mock/SettingsDefaults.h"
#include "settings/Preferences.h"

namespace {

using Probe = MoreInfoSheetProbe;

// Builds an Illustrator record whose File lies in folder, so the save panel can start there.
// Determine_Created and Determine_Saved feed the two Decision lines. The time_ fields hold timings
// that the exported text must leave out.
FileClassPtr posterRecord(const QString& folder) {
    auto f = std::make_shared<FileClass>();
    f->File = QFileInfo(QDir(folder).filePath(QStringLiteral("poster.ai")));
    f->Kind = QStringLiteral("Ai");
    f->IsIllustratorFile = true;
    f->AppName = QStringLiteral("Illustrator");
    f->Creator1 = QStringLiteral("Adobe Illustrator(R) 24.0");
    f->AI8_CreatorVersion = QStringLiteral("25.3.1");
    f->Determine_Created = QStringLiteral("25.3.1");
    f->Determine_Saved = QStringLiteral("24.0");
    f->time_Creator1 = QStringLiteral("1,234");
    f->time_AI8_CreatorVersion = QStringLiteral("56");
    return f;
}

// The text the sheet exports for posterRecord: a header row, the eight list rows as caption, tab
// and value, an empty line, then the decision block, thirteen lines joined by newlines with no
// newline at the end. Empty values still keep their tab, except on the Creator (2) row, which ends
// right after its caption (the reset case below expects the same). The timings column is never
// exported.
const QString kPosterText = QStringLiteral("Info\tValue\n"
                                           "File Name\tposter.ai\n"
                                           "Finder Info: Creator\t\n"
                                           "Finder Info: File Type\t\n"
                                           "XMP: CreatorTool\t\n"
                                           "Ai / EPS\tAi\n"
                                           "PostScript: Creator (1)\tAdobe Illustrator(R) 24.0\n"
                                           "PostScript: AI8_CreatorVersion\t25.3.1\n"
                                           "PostScript: Creator (2)\n"
                                           "\n"
                                           "----- Decision -----\n"
                                           "Created:\tIllustrator 2021 (25.3.1)\n"
                                           "Compatible:\tIllustrator 2020 (24.0)");

// Answers the next save panel once it is up: with fill (which may pick a
// file and accept, or reject); records the panel's start folder and name.
struct PanelAnswer {
    // Absolute path of the panel's folder at the moment the panel was found, before fill can
    // change it.
    QString directory;
    // The panel's selected files before fill runs, which is the name the export proposes.
    QStringList proposed;
    // Set once a panel was found, so a case whose panel never opened fails instead of passing
    // unnoticed.
    bool seen = false;

    // Queues the first poll with a zero timer, so it runs only once the event loop turns again.
    // Call it before exportList: the cases read seen right after exportList returns, so the poll
    // must have run inside the panel's own loop. The lambda keeps this, so the PanelAnswer must
    // outlive the panel.
    void arm(std::function<void(QFileDialog&)> fill) {
        QTimer::singleShot(0, [this, fill] { poll(fill); });
    }

private:
    // Takes the active modal widget as a QFileDialog; until one is up it tries again every 10 ms,
    // passing fill along by value.
    void poll(const std::function<void(QFileDialog&)>& fill) {
        auto* panel = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (!panel) {
            QTimer::singleShot(10, [this, fill] { poll(fill); });
            return;
        }
        // Record the folder and proposed name before fill, because fill may pick another file or
        // close the panel.
        seen = true;
        directory = panel->directory().absolutePath();
        proposed = panel->selectedFiles();
        fill(*panel);
    }
};

// m_docs holds the document, m_out receives exports, and the FakeShell records shell commands
// instead of running them unless a case sets respond.
class ExportTest : public ::testing::Test {
protected:
    // Settings go back to defaults first, so preferences changed by earlier cases cannot leak in.
    // The sheet is then filled the way the chooser fills it: record, item, reset, display.
    void SetUp() override {
        SettingsDefaults::restore();
        ASSERT_TRUE(m_docs.isValid());
        ASSERT_TRUE(m_out.isValid());
        sheet = std::make_unique<MoreInfoSheet>();
        auto f = posterRecord(m_docs.path());
        sheet->fc = f;
        sheet->myItem = f->File;
        sheet->ResetDisplay();
        sheet->DisplayInfo(f);
    }

    QTemporaryDir m_docs;
    QTemporaryDir m_out;
    std::unique_ptr<MoreInfoSheet> sheet;
    FakeShell shell;
    // Declared after shell, so the override is built after the fake and torn down before it.
    Shell::ScopedOverride useShell{&shell};
};

// Gives a marker instead of an empty string when the file cannot be opened, so a failed comparison
// shows the reason.
QString fileText(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QStringLiteral("<unreadable>");
    return QString::fromUtf8(file.readAll());
}

// Thirteen lines: header, eight rows, the empty line at index 9, the decision heading, Created and
// Compatible. The 1,234 timing from time_Creator1 must not appear.
TEST_F(ExportTest, TextHasThirteenLinesWithoutTimings) {
    const QString text = Probe::listText(*sheet);
    EXPECT_EQ(text, kPosterText);
    const QStringList lines = text.split(QLatin1Char('\n'));
    EXPECT_EQ(lines.size(), 13);
    EXPECT_TRUE(lines[9].isEmpty());
    EXPECT_FALSE(text.endsWith(QLatin1Char('\n')));
    EXPECT_FALSE(text.contains(QStringLiteral("1,234")));
}

// The export reads what the list and labels show, not the record. An edited Creator (2) cell comes
// out as edited (line index 8 is list row 7 because of the header), and an empty Determine_Saved
// exports the label's hint text. After ResetDisplay the captions remain and the values are empty.
TEST_F(ExportTest, TextTakesWhatTheSheetShows) {
    Probe::list(*sheet)->setCellTextAt(7, 1, QStringLiteral("Adobe Illustrator(R) 15.0"));
    auto noSaved = posterRecord(m_docs.path());
    noSaved->Determine_Saved.clear();
    sheet->DisplayInfo(noSaved);
    Probe::list(*sheet)->setCellTextAt(7, 1, QStringLiteral("Adobe Illustrator(R) 15.0"));
    const QStringList lines = Probe::listText(*sheet).split(QLatin1Char('\n'));
    ASSERT_EQ(lines.size(), 13);
    EXPECT_EQ(lines[8], QStringLiteral("PostScript: Creator (2)\tAdobe Illustrator(R) 15.0"));
    EXPECT_EQ(lines[12], QStringLiteral("Compatible:\tRefer to the List"));

    sheet->ResetDisplay();
    const QStringList empty = Probe::listText(*sheet).split(QLatin1Char('\n'));
    ASSERT_EQ(empty.size(), 13);
    EXPECT_EQ(empty[1], QStringLiteral("File Name\t"));
    EXPECT_EQ(empty[8], QStringLiteral("PostScript: Creator (2)"));
    EXPECT_EQ(empty[11], QStringLiteral("Created:\t"));
}

// The target name mixes an apostrophe, parentheses, spaces and $HOME, so the command only matches
// if ShellPath quotes it. The panel must start in the document's folder and propose the document
// name followed by _FileInfo.txt. The write must then produce exactly one command.
TEST_F(ExportTest, SavesTheTextAndMarksItsEncoding) {
    const QString target = QDir(m_out.path()).filePath(QStringLiteral("it's my (info) $HOME.txt"));
    PanelAnswer answer;
    answer.arm([&](QFileDialog& panel) {
        panel.selectFile(target);
        QMetaObject::invokeMethod(&panel, "accept", Qt::DirectConnection);
    });
    Probe::exportList(*sheet);
    ASSERT_TRUE(answer.seen);
    EXPECT_EQ(answer.directory, QDir(m_docs.path()).absolutePath())
        << "starts in the document's folder";
    ASSERT_FALSE(answer.proposed.isEmpty());
    EXPECT_EQ(QFileInfo(answer.proposed.first()).fileName(),
              QStringLiteral("poster.ai_FileInfo.txt"));

    EXPECT_EQ(fileText(target), kPosterText);
    ASSERT_EQ(shell.commands.size(), 1);
    EXPECT_EQ(shell.commands.first(),
              QStringLiteral("xattr -w com.apple.TextEncoding \"utf-8;134217984\" ") +
                  ShellPath(target));
}

// /bin/sh runs with the current folder set to m_out, so any stray file the name could create would
// land there. The checks then require exactly one file in that folder.
TEST_F(ExportTest, TheEncodingCommandReachesOnlyTheChosenFile) {
    // The command as the program runs it, through the shell with its helper
    // tools first on the PATH: the odd file name stays one word.
    const QString target =
        QDir(m_out.path()).filePath(QStringLiteral("a b; touch pwned 'q' $(id).txt"));
    shell.respond = [](const QString& commandLine) {
        QProcess sh;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("PATH"),
                   QStringLiteral(TAVI_BUNDLE_DIR "/Contents/Helpers:") + env.value("PATH"));
        sh.setProcessEnvironment(env);
        sh.start(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), commandLine});
        sh.waitForFinished();
        return Shell::Result{sh.exitCode(), QString::fromUtf8(sh.readAllStandardOutput()),
                             QString::fromUtf8(sh.readAllStandardError())};
    };
    PanelAnswer answer;
    answer.arm([&](QFileDialog& panel) {
        panel.selectFile(target);
        QMetaObject::invokeMethod(&panel, "accept", Qt::DirectConnection);
    });
    QDir::setCurrent(m_out.path());
    Probe::exportList(*sheet);
    // Zero-filled, and read with one byte less than its size, so the value always ends with a
    // terminating zero for EXPECT_STREQ.
    char value[64] = {};
    const ssize_t length = ::getxattr(target.toLocal8Bit().constData(),
                                      "user.com.apple.TextEncoding", value, sizeof value - 1);
    ASSERT_GT(length, 0) << "the helper tool wrote the attribute";
    EXPECT_STREQ(value, "utf-8;134217984");
    EXPECT_FALSE(QFileInfo::exists(QDir(m_out.path()).filePath(QStringLiteral("pwned"))));
    EXPECT_EQ(QDir(m_out.path()).entryList(QDir::Files).size(), 1);
}

// Rejecting the panel writes no file and runs no shell command.
TEST_F(ExportTest, CancellingWritesNothing) {
    PanelAnswer answer;
    answer.arm([](QFileDialog& panel) { panel.reject(); });
    Probe::exportList(*sheet);
    EXPECT_TRUE(answer.seen);
    EXPECT_TRUE(QDir(m_out.path()).entryList(QDir::Files).isEmpty());
    EXPECT_TRUE(shell.commands.isEmpty());
}

// After ResetDisplay the File Name cell is empty, so the proposed name is only the suffix; the
// name comes from the shown cell, not from myItem. myItem points into a folder that does not
// exist, and the panel must still open and must not start there.
TEST_F(ExportTest, AnEmptyNameAndAMissingFolderStillOfferAPanel) {
    sheet->ResetDisplay();
    sheet->myItem = QFileInfo(QDir(m_docs.path()).filePath(QStringLiteral("gone/poster.ai")));
    PanelAnswer answer;
    answer.arm([](QFileDialog& panel) { panel.reject(); });
    Probe::exportList(*sheet);
    ASSERT_TRUE(answer.seen);
    ASSERT_FALSE(answer.proposed.isEmpty());
    EXPECT_EQ(QFileInfo(answer.proposed.first()).fileName(), QStringLiteral("_FileInfo.txt"));
    EXPECT_NE(answer.directory, QDir(m_docs.path()).filePath(QStringLiteral("gone")));
}

// Accepting a path inside a missing folder creates nothing, and no encoding command follows a
// failed write.
TEST_F(ExportTest, AnUnwritableTargetEndsQuietly) {
    const QString target = QDir(m_out.path()).filePath(QStringLiteral("no-such-folder/out.txt"));
    PanelAnswer answer;
    answer.arm([&](QFileDialog& panel) {
        panel.selectFile(target);
        QMetaObject::invokeMethod(&panel, "accept", Qt::DirectConnection);
    });
    Probe::exportList(*sheet);
    EXPECT_FALSE(QFileInfo::exists(target));
    EXPECT_TRUE(shell.commands.isEmpty()) << "no command for a file that was not written";
}

// The clipboard is set beforehand so that a copy doing nothing would show up as a failure.
TEST_F(ExportTest, ClipboardHoldsTheSameTextAsTheFile) {
    QGuiApplication::clipboard()->setText(QStringLiteral("before"));
    Probe::toClipboard(*sheet);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), kPosterText);
}

} // namespace
