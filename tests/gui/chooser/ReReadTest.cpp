// Re-reading the document without the time limit, and the details sheet
// opened from the chooser.

#include <QApplication>
#include <QFile>

#include "ChooserFixture.h"
#include "windows/details/MoreInfoSheet.h"

namespace {

class ReReadTest : public ChooserFixture {
protected:
    // A document on disk with the given contents, first shown as timed out.
    FileClassPtr timedOut(const QString& name, const QByteArray& contents) {
        // The document is first registered as timed out; its file contents are written afterwards,
        // so the re-read sees them.
        FileClassPtr fc = document(name, QString(), QString(), kModeTimeLimitReached);
        fc->IsTimeOut = true;
        QFile file(fc->File.absoluteFilePath());
        // EXPECT rather than ASSERT, because a googletest ASSERT can only be used in a function
        // that returns void.
        EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(contents);
        return fc;
    }
};

struct ReReadCase {
    const char* name;
    const char* file;
    const char* contents;
    qint64 mode;
    bool bubble;
    const char* badge;
};

class ReRead : public ReReadTest, public ::testing::WithParamInterface<ReReadCase> {};

TEST_P(ReRead, DecidesTheModeWithoutQueueing) {
    const ReReadCase& c = GetParam();
    auto app = addIllustrator(QStringLiteral("Adobe Illustrator 2021"), QStringLiteral("25.2.0"));
    FileClassPtr old = timedOut(QLatin1String(c.file), QByteArray(c.contents));
    InfoWindow& w = open(old, false);
    ASSERT_FALSE(w.IgnoreButton()->isHidden());
    // With the badge shown, alertIconKind can report which badge it is.
    w.showAlertIcon = true;

    // The re-read replaces the record with a new one instead of updating the old one in place.
    w.IgnoreButton()->click();

    ASSERT_NE(w.theFileClass, old);
    EXPECT_FALSE(w.theFileClass->IsTimeOut);
    EXPECT_EQ(w.theFileClass->InfoWindowMode, c.mode);
    EXPECT_TRUE(w.IgnoreButton()->isHidden());
    EXPECT_EQ(!w.m.isNull(), c.bubble);
    EXPECT_EQ(alertIconKind(w), QLatin1String(c.badge));
    // The re-read decides the mode only: nothing is queued to open in the installed version and
    // nothing is logged.
    EXPECT_TRUE(app->OpenFilePaths.isEmpty());
    EXPECT_TRUE(IllustratorApp::LogText.isEmpty());
}

// A found version matching the installed 25.2.0 gives no warning; the known-bad 22.0.0 keeps the
// no-warning mode yet shows a bubble with a stop badge; an empty file stays undetected; a text
// file is not an Illustrator document.
INSTANTIATE_TEST_SUITE_P(
    Documents, ReRead,
    ::testing::Values(
        ReReadCase{
            "version_found", "found.ai",
            "%!PS-Adobe-3.0\n%%AI8_CreatorVersion: 25.2.0\n%%Creator: Adobe Illustrator(R) 25.0\n",
            kModeNoWarning, false, ""},
        ReReadCase{
            "known_bad_release", "bad.ai",
            "%!PS-Adobe-3.0\n%%AI8_CreatorVersion: 22.0.0\n%%Creator: Adobe Illustrator(R) 22.0\n",
            kModeNoWarning, true, "stop"},
        ReReadCase{"still_not_found", "empty.ai", "", kModeVersionNotDetected, true, "caution"},
        ReReadCase{"not_illustrator", "notes.txt", "just text\n", kModeNotIllustratorFile, true,
                   "caution"}),
    [](const auto& param) { return std::string(param.param.name); });

TEST_F(ReReadTest, DocumentGoneKeepsTheOldRecord) {
    FileClassPtr old = timedOut(QStringLiteral("gone.ai"), "x");
    InfoWindow& w = open(old, false);
    // The file is deleted before the re-read, so it has nothing to read and the old record stays.
    ASSERT_TRUE(QFile::remove(old->File.absoluteFilePath()));
    w.IgnoreButton_Pressed();
    EXPECT_EQ(w.theFileClass, old);
}

TEST_F(ReReadTest, MoreInfoOpensTheDetailsSheetAndGetsTheRecordBack) {
    addIllustrator(QStringLiteral("Adobe Illustrator 2021"), QStringLiteral("25.2.0"));
    // A known-bad release keeps its bubble whatever the sheet decides.
    FileClassPtr fc = document(QStringLiteral("a.ai"), QStringLiteral("22.0.0"));
    {
        QFile file(fc->File.absoluteFilePath());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        // 1,234,567 bytes divided by 1,000,000 is 1.234567, shown below as "1.23 MB".
        file.write(QByteArray(1'234'567, 'x'));
    }
    // refresh() makes the QFileInfo report the size just written rather than a cached one.
    fc->File.refresh();
    InfoWindow& w = open(fc);
    w.show();
    QApplication::processEvents();
    ASSERT_TRUE(w.m);
    // The stored width starts at 450; opening the sheet raises it to 550, while the test further
    // on shows that a stored 700 is kept as it is.
    ASSERT_EQ(Preferences::pMoreInfoSheetWidth, 450);

    w.MoreButton()->click();

    // The bubble is taken away while the sheet is open.
    EXPECT_FALSE(w.m);
    MoreInfoSheet* sheet = w.findChild<MoreInfoSheet*>();
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->iw.get(), &w);
    EXPECT_EQ(sheet->fc, fc);
    EXPECT_EQ(Preferences::pMoreInfoSheetWidth, 550);
    EXPECT_EQ(sheet->width(), 550);
    EXPECT_EQ(sheet->LabelFileSize()->text(), QStringLiteral("File Size: 1.23 MB"));
    EXPECT_EQ(sheet->Label1()->text(), QStringLiteral("0.052 seconds"));

    // Closing the sheet hands the record back, and the window builds its bubble again.
    sheet->PushButton1()->click();
    QApplication::processEvents();
    EXPECT_TRUE(w.m); // the bubble is back
}

TEST_F(ReReadTest, StoredSheetWidthAboveTheMinimumIsKept) {
    Preferences::pMoreInfoSheetWidth = 700;
    InfoWindow& w = open(document(QStringLiteral("a.ai"), QStringLiteral("25.2.0")));
    w.MoreButton_Pressed();
    MoreInfoSheet* sheet = w.findChild<MoreInfoSheet*>();
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->width(), 700);
    EXPECT_EQ(Preferences::pMoreInfoSheetWidth, 700);
}

} // namespace
