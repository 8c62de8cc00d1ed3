// The details sheet: its frame, its display of a record, the row
// highlighting, its settings controls and its re-reads of real documents.
#include <QCheckBox>
#include <QClipboard>
#include <QFrame>
#include <QGuiApplication>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QSlider>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include "mock/QtPrinters.h"

#include <memory>

#include "SheetProbe.h"
#include "catalogue/IllustratorApp.h"
#include "inspection/FileInfo.h"
#include "mock/SettingsDefaults.h"
#include "settings/Preferences.h"
#include "texts/Texts.h"
#include "windows/chooser/InfoWindow.h"

namespace {

using Probe = MoreInfoSheetProbe;

// TearDown also removes any translator, so a language case that stops partway cannot leave
// Japanese installed for later cases.
class SheetTest : public ::testing::Test {
protected:
    void SetUp() override { SettingsDefaults::restore(); }
    void TearDown() override {
        Texts::removeTranslator();
        SettingsDefaults::restore();
    }
};

// The file sits under a folder that is never read. Creator1 is derived from saved and
// AI8_CreatorVersion from created, so the list rows and the version labels agree.
FileClassPtr record(const QString& kind, bool illustrator, const QString& created,
                    const QString& saved) {
    auto f = std::make_shared<FileClass>();
    f->File = QFileInfo(QStringLiteral("/nowhere/poster.ai"));
    f->Kind = kind;
    f->IsIllustratorFile = illustrator;
    f->AppName = illustrator ? QStringLiteral("Illustrator") : QString();
    f->Determine_Created = created;
    f->Determine_Saved = saved;
    f->Creator1 = QStringLiteral("Adobe Illustrator(R) ") + saved;
    f->AI8_CreatorVersion = created;
    f->time_TotalSeconds = QStringLiteral("0.052");
    return f;
}

// The sheet's colour changes are checked through the WindowText role of the label's palette.
QColor textColour(const QLabel* label) {
    return label->palette().color(QPalette::WindowText);
}

// Expected geometry of one control, found by object name, for the English and Japanese layouts.
struct Frame {
    const char* name;
    QRect english;
    QRect japanese; // null: placed by the caption's width (SheetOnTheDesktopTest)
};

// Looks a control up by objectName; gives null when none has that name, which the layout case
// asserts against.
QWidget* control(MoreInfoSheet& sheet, const char* name) {
    return sheet.findChild<QWidget*>(QString::fromLatin1(name));
}

// The English and Japanese rects differ only for the Ignore button, the two captions and the two
// version labels. For example, Label5 ends at 10+49=59 in Japanese and LabelCreated starts at 61;
// in English the caption ends at 10+85=95 and the label starts at 101.
const Frame kFrames[] = {
    {"PushButton1", {444, 382, 80, 20}, {444, 382, 80, 20}},
    {"Listbox1", {20, 20, 510, 182}, {20, 20, 510, 182}},
    {"Label1", {421, 206, 109, 20}, {421, 206, 109, 20}},
    {"IgnoreButton", {101, 382, 220, 20}, {101, 382, 196, 20}},
    {"Separator1", {20, 299, 510, 4}, {20, 299, 510, 4}},
    {"LabelFileSize", {20, 206, 151, 20}, {20, 206, 151, 20}},
    {"Slider1", {235, 345, 295, 26}, {}},
    {"ProgressWheel1", {504, 209, 20, 20}, {504, 209, 20, 20}},
    {"LabelCreated", {101, 233, 426, 20}, {61, 233, 426, 20}},
    {"LabelSaved", {101, 260, 426, 20}, {61, 260, 426, 20}},
    {"Label5", {10, 233, 85, 20}, {10, 233, 49, 20}},
    {"Label6", {10, 260, 85, 20}, {10, 260, 49, 20}},
    {"CheckBoxTimeLimit", {20, 346, 210, 20}, {}},
    {"DetectButton", {20, 382, 74, 20}, {20, 382, 74, 20}},
    {"CheckBoxNotEPSCompatible", {20, 315, 509, 20}, {20, 315, 509, 20}},
};

// The sheet is fixed at 550 by 422. Timer1 fires after 1 ms once started. The slider runs from 1
// to 10 without tracking, so dragging only reports a value when the knob is released.
TEST_F(SheetTest, BuildsItsControlsWhereTheLayoutPutsThem) {
    MoreInfoSheet sheet;
    EXPECT_EQ(sheet.size(), QSize(550, 422));
    EXPECT_EQ(sheet.minimumSize(), sheet.maximumSize()) << "the user cannot resize the sheet";
    EXPECT_TRUE(sheet.windowTitle().isEmpty());
    for (const Frame& frame : kFrames) {
        QWidget* widget = control(sheet, frame.name);
        ASSERT_NE(widget, nullptr) << frame.name;
        EXPECT_EQ(widget->geometry(), frame.english) << frame.name;
    }
    EXPECT_EQ(sheet.PushButton1()->text(), QStringLiteral("Close"));
    EXPECT_TRUE(sheet.PushButton1()->isDefault());
    EXPECT_EQ(Probe::ignoreButton(sheet)->text(), QStringLiteral("Detect without Time Limit"));
    EXPECT_EQ(Probe::detectButton(sheet)->text(), QStringLiteral("Detect"));
    EXPECT_EQ(sheet.Label5()->text(), QStringLiteral("Created:"));
    EXPECT_EQ(sheet.Label6()->text(), QStringLiteral("Compatible:"));
    EXPECT_EQ(Probe::epsBox(sheet)->text(),
              QStringLiteral("Do not detect the compatible version of EPS (v9 and later)"));
    EXPECT_EQ(sheet.LabelCreated()->font().pixelSize(), 17);
    EXPECT_EQ(sheet.LabelSaved()->font().pixelSize(), 14);
    EXPECT_FALSE(sheet.ProgressWheel1()->isVisibleTo(&sheet));
    for (QLabel* label :
         {sheet.Label1(), sheet.LabelFileSize(), sheet.LabelCreated(), sheet.LabelSaved()})
        EXPECT_TRUE(label->text().isEmpty()) << label->objectName().toStdString();
    EXPECT_EQ(sheet.Timer1()->interval(), 1);
    EXPECT_FALSE(sheet.Timer1()->isActive());
    EXPECT_FALSE(sheet.Timer2()->isActive());
    EXPECT_EQ(sheet.Slider1()->minimum(), 1);
    EXPECT_EQ(sheet.Slider1()->maximum(), 10);
    EXPECT_FALSE(sheet.Slider1()->hasTracking()) << "a value counts once the knob is released";
}

// Column widths 180 and 82 leave at most 248 of the list's 510 pixels for Value. No column can be
// sorted, so the row order matches the fixed captions.
TEST_F(SheetTest, ListHasAHeaderAndEightFixedRows) {
    MoreInfoSheet sheet;
    myListBox* list = Probe::list(sheet);
    ASSERT_EQ(list->columnCount(), 3);
    ASSERT_EQ(list->rowCount(), 8);
    EXPECT_EQ(list->horizontalHeaderItem(0)->text(), QStringLiteral("Info"));
    EXPECT_EQ(list->horizontalHeaderItem(1)->text(), QStringLiteral("Value"));
    EXPECT_EQ(list->horizontalHeaderItem(2)->text(), QStringLiteral("Microsecond"));
    const QStringList captions = {QStringLiteral("File Name"),
                                  QStringLiteral("Finder Info: Creator"),
                                  QStringLiteral("Finder Info: File Type"),
                                  QStringLiteral("XMP: CreatorTool"),
                                  QStringLiteral("Ai / EPS"),
                                  QStringLiteral("PostScript: Creator (1)"),
                                  QStringLiteral("PostScript: AI8_CreatorVersion"),
                                  QStringLiteral("PostScript: Creator (2)")};
    for (int row = 0; row < 8; ++row) {
        EXPECT_EQ(list->cellTextAt(row, 0), captions[row]) << row;
        EXPECT_TRUE(list->cellTextAt(row, 1).isEmpty());
        EXPECT_TRUE(list->cellTextAt(row, 2).isEmpty());
    }
    for (int column = 0; column < 3; ++column)
        EXPECT_FALSE(list->columnSortable(column)) << column;
    EXPECT_TRUE(list->columnAlignmentAt(2) & Qt::AlignRight);
    EXPECT_FALSE(list->columnAlignmentAt(1) & Qt::AlignRight);
    EXPECT_EQ(list->horizontalHeader()->sectionSize(0), 180);
    EXPECT_EQ(list->horizontalHeader()->sectionSize(2), 82);
}

// The "ja" and "ja_JP" locales must both give the Japanese layout, with the sheet size unchanged.
// Rows with a null Japanese rect are skipped.
TEST_F(SheetTest, JapaneseMovesSixControlsAndNothingElse) {
    for (const char* code : {"ja", "ja_JP"}) {
        ASSERT_TRUE(Texts::installTranslator(QLocale(QString::fromLatin1(code))));
        MoreInfoSheet sheet;
        for (const Frame& frame : kFrames) {
            if (frame.japanese.isNull())
                continue;
            EXPECT_EQ(control(sheet, frame.name)->geometry(), frame.japanese)
                << code << " " << frame.name;
        }
        EXPECT_EQ(sheet.size(), QSize(550, 422));
        Texts::removeTranslator();
    }
}

TEST_F(SheetTest, TheLanguageSwitchIgnoresLetterCaseOnly) {
    // Test tables beside this file: "jA" and "jap" as the switch, all texts English.
    const struct {
        QLocale::Language language;
        bool japanese;
    } cases[] = {{QLocale::Interlingua, true}, {QLocale::Kalaallisut, false}};
    // The first case must give the Japanese layout and the second the English one. The Ignore
    // button's text stays English either way, so only the switch moves the controls, not the
    // translations.
    for (const auto& c : cases) {
        ASSERT_TRUE(Texts::installTranslator(QLocale(c.language)));
        MoreInfoSheet sheet;
        for (const Frame& frame : kFrames) {
            if (c.japanese && frame.japanese.isNull())
                continue;
            EXPECT_EQ(control(sheet, frame.name)->geometry(),
                      c.japanese ? frame.japanese : frame.english)
                << frame.name;
        }
        EXPECT_EQ(Probe::ignoreButton(sheet)->text(), QStringLiteral("Detect without Time Limit"));
        Texts::removeTranslator();
    }
}

// The defaults have the time limit and the EPS option on and a limit of 3. The settings override
// the slider's value at creation, and opening stores the values it read.
TEST_F(SheetTest, OpeningFollowsTheSettings) {
    {
        MoreInfoSheet sheet;
        EXPECT_TRUE(Probe::timeLimitBox(sheet)->isChecked());
        EXPECT_TRUE(Probe::epsBox(sheet)->isChecked());
        EXPECT_EQ(sheet.Slider1()->value(), 3) << "the settings, not the slider's 5 at creation";
        EXPECT_EQ(Probe::timeLimitBox(sheet)->text(), QStringLiteral("Read Time Limit: 3 seconds"));
    }
    Preferences::pUseTimeLimit = false;
    Preferences::pIsNotDetectEPSCompatibleVer = false;
    Preferences::pTimeLimit = 8;
    MoreInfoSheet sheet;
    EXPECT_FALSE(Probe::timeLimitBox(sheet)->isChecked());
    EXPECT_FALSE(Probe::epsBox(sheet)->isChecked());
    EXPECT_EQ(sheet.Slider1()->value(), 8);
    EXPECT_EQ(Preferences::pTimeLimit, 8);
    EXPECT_FALSE(Preferences::pUseTimeLimit) << "opening writes back what it read";
}

// QSlider::setValue emits valueChanged even without tracking, so each change is stored at once.
// The label follows the value, and unticking the time limit leaves the slider enabled.
TEST_F(SheetTest, SettingsControlsStoreAtOnce) {
    MoreInfoSheet sheet;
    sheet.Slider1()->setValue(7);
    EXPECT_EQ(Preferences::pTimeLimit, 7);
    EXPECT_EQ(Probe::timeLimitBox(sheet)->text(), QStringLiteral("Read Time Limit: 7 seconds"));

    Probe::timeLimitBox(sheet)->click();
    EXPECT_FALSE(Preferences::pUseTimeLimit);
    EXPECT_TRUE(sheet.Slider1()->isEnabled()) << "no control disables another";
    EXPECT_EQ(Preferences::pTimeLimit, 7);

    Probe::epsBox(sheet)->click();
    EXPECT_FALSE(Preferences::pIsNotDetectEPSCompatibleVer);
    Probe::epsBox(sheet)->click();
    EXPECT_TRUE(Preferences::pIsNotDetectEPSCompatibleVer);

    Probe::setSlider(sheet, 10);
    EXPECT_EQ(sheet.Slider1()->value(), sheet.Slider1()->maximum());
    EXPECT_EQ(Probe::timeLimitBox(sheet)->text(), QStringLiteral("Read Time Limit: 10 seconds"));
}

// The slider clamps 25 to its maximum of 10. That clamp must not be stored, and the label names
// the stored 25.
TEST_F(SheetTest, ATimeLimitOutsideTheSliderIsNamedAsStoredAndKept) {
    Preferences::pTimeLimit = 25;
    MoreInfoSheet sheet;
    EXPECT_EQ(Probe::timeLimitBox(sheet)->text(), QStringLiteral("Read Time Limit: 25 seconds"));
    EXPECT_EQ(sheet.Slider1()->value(), 10);
    EXPECT_EQ(Preferences::pTimeLimit, 25);
}

// Going from 550 to 700 widens the sheet by 150, so the list goes from 510 to 660. Every other
// control keeps its English frame, including those on the right such as PushButton1.
TEST_F(SheetTest, AWiderSheetWidensOnlyTheList) {
    MoreInfoSheet sheet;
    sheet.setSheetWidth(700);
    EXPECT_EQ(sheet.width(), 700);
    EXPECT_EQ(sheet.height(), 422);
    for (const Frame& frame : kFrames) {
        QRect expected = frame.english;
        if (QString::fromLatin1(frame.name) == QLatin1String("Listbox1"))
            expected.setWidth(660);
        EXPECT_EQ(control(sheet, frame.name)->geometry(), expected) << frame.name;
    }
}

// One display case: the record, the EPS setting, and the text, pixel size and colour expected on
// each version label.
struct LabelCase {
    const char* what;
    FileClassPtr f;
    bool epsOption;
    QString created;
    int createdSize;
    QColor createdColour;
    QString saved;
    int savedSize;
    QColor savedColour;
};

// One sheet serves every case, and ResetDisplay runs before each. This shows that a later display
// brings a 13-pixel grey hint back to 17 and black, and red back to black. Hints use the grey and
// size 13. A lower saved version turns the Compatible label red, even for Photoshop, where that
// label is empty. The AppName "photoshop" in lower case still shows as "Photoshop".
TEST_F(SheetTest, DisplayInfoWritesTheVersionLabels) {
    const QColor black(0, 0, 0), hint(0x6C, 0x6C, 0x6C), red(0xFF, 0, 0);
    auto downgraded =
        record(QStringLiteral("Ai"), true, QStringLiteral("16.0.0"), QStringLiteral("15.0.0"));
    downgraded->IsSavedLowerVersion = true;
    auto noCreated = record(QStringLiteral("Ai"), true, QString(), QStringLiteral("24.0"));
    auto epsNoSaved = record(QStringLiteral("EPS"), true, QStringLiteral("16.0.0"), QString());
    auto aiNoSaved = record(QStringLiteral("Ai"), true, QStringLiteral("16.0.0"), QString());
    auto photoshop = record(QString(), false, QString(), QString());
    photoshop->AppName = QStringLiteral("photoshop");
    auto neither = record(QString(), false, QString(), QString());
    auto downgradedPhotoshop = record(QString(), false, QString(), QString());
    downgradedPhotoshop->AppName = QStringLiteral("Photoshop");
    downgradedPhotoshop->IsSavedLowerVersion = true;

    const LabelCase cases[] = {
        {"both versions",
         record(QStringLiteral("Ai"), true, QStringLiteral("23.0.0"), QStringLiteral("17.0.0")),
         true, QStringLiteral("Illustrator CC 2019 (23.0.0)"), 17, black,
         QStringLiteral("Illustrator CC (17.0.0)"), 14, black},
        {"downgraded", downgraded, true, QStringLiteral("Illustrator CS6 (16.0.0)"), 17, black,
         QStringLiteral("Illustrator CS5 (15.0.0)"), 14, red},
        {"no created version", noCreated, true, QStringLiteral("Refer to the List"), 13, hint,
         QStringLiteral("Illustrator 2020 (24.0)"), 14, black},
        {"EPS, option on", epsNoSaved, true, QStringLiteral("Illustrator CS6 (16.0.0)"), 17, black,
         QStringLiteral("Turn off EPS compatible version detection"), 13, hint},
        {"EPS, option off", epsNoSaved, false, QStringLiteral("Illustrator CS6 (16.0.0)"), 17,
         black, QStringLiteral("Refer to the List"), 13, hint},
        {"Ai without compatible", aiNoSaved, true, QStringLiteral("Illustrator CS6 (16.0.0)"), 17,
         black, QStringLiteral("Refer to the List"), 13, hint},
        {"Photoshop", photoshop, true, QStringLiteral("Photoshop"), 17, black, QString(), 14,
         black},
        {"neither", neither, true, QString(), 17, black, QString(), 14, black},
        {"downgraded Photoshop", downgradedPhotoshop, true, QStringLiteral("Photoshop"), 17, black,
         QString(), 14, red},
    };
    MoreInfoSheet sheet;
    for (const LabelCase& c : cases) {
        Preferences::pIsNotDetectEPSCompatibleVer = c.epsOption;
        sheet.ResetDisplay();
        sheet.DisplayInfo(c.f);
        EXPECT_EQ(sheet.LabelCreated()->text(), c.created) << c.what;
        EXPECT_EQ(sheet.LabelCreated()->font().pixelSize(), c.createdSize) << c.what;
        EXPECT_EQ(textColour(sheet.LabelCreated()), c.createdColour) << c.what;
        EXPECT_EQ(sheet.LabelSaved()->text(), c.saved) << c.what;
        EXPECT_EQ(sheet.LabelSaved()->font().pixelSize(), c.savedSize) << c.what;
        EXPECT_EQ(textColour(sheet.LabelSaved()), c.savedColour) << c.what;
        EXPECT_FALSE(sheet.ProgressWheel1()->isVisibleTo(&sheet)) << c.what;
    }
}

// Each record field lands in column 1 of its row; row 6 shows AI8_CreatorVersion. time_Creator1 is
// set, yet column 2 stays empty.
TEST_F(SheetTest, DisplayInfoFillsTheValueColumnOnly) {
    auto f = record(QStringLiteral("EPS"), true, QStringLiteral("16.0.0"), QStringLiteral("15.0"));
    f->File = QFileInfo(QStringLiteral("/somewhere/logo.eps"));
    f->FinderInfo_Creator = QStringLiteral("ART5");
    f->FinderInfo_FileType = QStringLiteral("EPSF");
    f->XMP_CreatorTool = QStringLiteral("Adobe Illustrator CS6 (Macintosh)");
    f->Creator2 = QStringLiteral("Adobe Illustrator(R) 15.0");
    f->time_Creator1 = QStringLiteral("1,234");
    MoreInfoSheet sheet;
    sheet.DisplayInfo(f);
    const QStringList values = {QStringLiteral("logo.eps"), QStringLiteral("ART5"),
                                QStringLiteral("EPSF"),     f->XMP_CreatorTool,
                                QStringLiteral("EPS"),      f->Creator1,
                                QStringLiteral("16.0.0"),   f->Creator2};
    myListBox* list = Probe::list(sheet);
    for (int row = 0; row < 8; ++row) {
        EXPECT_EQ(list->cellTextAt(row, 1), values[row]) << row;
        EXPECT_TRUE(list->cellTextAt(row, 2).isEmpty()) << "timings come only from a re-read";
    }
}

// ResetDisplay empties values, timings, selection, Label1 and both version labels, turns the red
// back to black and shows the wheel. The captions, the file size and fc stay.
TEST_F(SheetTest, ResetDisplayEmptiesTheDisplayButNotTheFileSize) {
    auto downgraded =
        record(QStringLiteral("Ai"), true, QStringLiteral("16.0.0"), QStringLiteral("15.0.0"));
    downgraded->IsSavedLowerVersion = true;
    MoreInfoSheet sheet;
    sheet.fc = downgraded;
    sheet.DisplayInfo(downgraded);
    sheet.LabelFileSize()->setText(QStringLiteral("File Size: 1.23 MB"));
    sheet.Label1()->setText(QStringLiteral("0.052 seconds"));
    Probe::list(sheet)->setCellTextAt(5, 2, QStringLiteral("12"));
    Probe::list(sheet)->setSelectedRowIndex(3);

    sheet.ResetDisplay();
    for (int row = 0; row < 8; ++row) {
        EXPECT_TRUE(Probe::list(sheet)->cellTextAt(row, 1).isEmpty());
        EXPECT_TRUE(Probe::list(sheet)->cellTextAt(row, 2).isEmpty());
        EXPECT_FALSE(Probe::list(sheet)->cellTextAt(row, 0).isEmpty());
    }
    EXPECT_EQ(Probe::list(sheet)->selectedRowIndex(), -1);
    EXPECT_TRUE(sheet.Label1()->text().isEmpty());
    EXPECT_TRUE(sheet.LabelCreated()->text().isEmpty());
    EXPECT_TRUE(sheet.LabelSaved()->text().isEmpty());
    EXPECT_EQ(sheet.LabelFileSize()->text(), QStringLiteral("File Size: 1.23 MB"));
    EXPECT_EQ(textColour(sheet.LabelSaved()), QColor(0, 0, 0));
    EXPECT_TRUE(sheet.ProgressWheel1()->isVisibleTo(&sheet));
    EXPECT_EQ(sheet.fc, downgraded) << "the record stays until a re-read replaces it";
}

// Displaying no record clears the file size that ResetDisplay kept and hides the wheel again.
TEST_F(SheetTest, DisplayInfoWithoutRecordShowsTheEmptyState) {
    MoreInfoSheet sheet;
    sheet.LabelFileSize()->setText(QStringLiteral("File Size: 1.23 MB"));
    sheet.ResetDisplay();
    sheet.DisplayInfo(nullptr);
    EXPECT_TRUE(sheet.LabelFileSize()->text().isEmpty());
    EXPECT_FALSE(sheet.ProgressWheel1()->isVisibleTo(&sheet));
}

// rows lists the list rows expected to be drawn in the highlight colour.
struct HighlightCase {
    const char* what;
    QString kind;
    bool illustrator;
    bool hasCreator2;
    QString ai8;
    QList<int> rows;
};

// Highlighting needs an Illustrator file, a kind of Ai or EPS in any letter case, and a non-empty
// AI8 version. An EPS with a second creator highlights rows 6 and 7; every other case highlights 5
// and 6. Only fc is set, with no DisplayInfo, so the rule reads the record and not the shown text.
TEST_F(SheetTest, HighlightsTheDecisiveRows) {
    const QColor highlight(0xF4, 0xD9, 0xDA);
    const HighlightCase cases[] = {
        {"Ai", QStringLiteral("Ai"), true, true, QStringLiteral("25.3.1"), {5, 6}},
        {"ai in lower case", QStringLiteral("ai"), true, false, QStringLiteral("25.3.1"), {5, 6}},
        {"EPS with second creator",
         QStringLiteral("EPS"),
         true,
         true,
         QStringLiteral("16.0.0"),
         {6, 7}},
        {"EPS without", QStringLiteral("EPS"), true, false, QStringLiteral("8.0"), {5, 6}},
        {"no AI8 version", QStringLiteral("Ai"), true, false, QString(), {}},
        {"not Illustrator", QStringLiteral("EPS"), false, true, QStringLiteral("16.0.0"), {}},
        {"no kind", QString(), true, true, QStringLiteral("16.0.0"), {}},
    };
    MoreInfoSheet sheet;
    for (const HighlightCase& c : cases) {
        auto f = record(c.kind, c.illustrator, QStringLiteral("16.0.0"), QString());
        f->hasCreator2 = c.hasCreator2;
        f->AI8_CreatorVersion = c.ai8;
        sheet.fc = f;
        for (int row = 0; row < 8; ++row) {
            for (int column = 0; column < 3; ++column) {
                // A 30 by 19 white cell checked at its top-left and bottom-right pixels, so the
                // fill must cover the whole cell, down to its last line.
                QImage cell(30, 19, QImage::Format_RGB32);
                cell.fill(Qt::white);
                QPainter g(&cell);
                EXPECT_TRUE(Probe::paintCell(sheet, g, row, column, 30, 19));
                g.end();
                const QColor expected = c.rows.contains(row) ? highlight : QColor(Qt::white);
                EXPECT_EQ(cell.pixelColor(0, 0), expected) << c.what << " row " << row;
                EXPECT_EQ(cell.pixelColor(29, 18), expected)
                    << c.what << " bottom line of row " << row;
            }
        }
    }
    // With no record nothing is drawn, yet paintCell still reports that painting is complete.
    sheet.fc.reset();
    QImage cell(30, 19, QImage::Format_RGB32);
    cell.fill(Qt::white);
    QPainter g(&cell);
    EXPECT_TRUE(Probe::paintCell(sheet, g, 5, 0, 30, 19))
        << "no record: nothing drawn, still complete";
}

// On screen the highlight must show in rows 5 and 6. On a selected row the selection colour
// replaces it, sampled 3 pixels into the Value cell at mid-height.
TEST_F(SheetTest, HighlightShowsOnScreenExceptOnTheSelectedRow) {
    MoreInfoSheet sheet;
    auto f = record(QStringLiteral("Ai"), true, QStringLiteral("25.3.1"), QStringLiteral("24.0"));
    sheet.fc = f;
    sheet.DisplayInfo(f);
    sheet.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&sheet));
    myListBox* list = Probe::list(sheet);
    const auto colourOfRow = [&](int row) {
        const QImage shot = list->viewport()->grab().toImage();
        const QRect cell = list->visualRect(list->model()->index(row, 1));
        return shot.pixelColor(cell.left() + 3, cell.center().y());
    };
    EXPECT_EQ(colourOfRow(5), QColor(0xF4, 0xD9, 0xDA));
    EXPECT_EQ(colourOfRow(6), QColor(0xF4, 0xD9, 0xDA));
    EXPECT_NE(colourOfRow(4), QColor(0xF4, 0xD9, 0xDA));
    list->setSelectedRowIndex(5);
    EXPECT_NE(colourOfRow(5), QColor(0xF4, 0xD9, 0xDA));
}

// Ctrl+C in the list copies the row as the user reads it: its caption and
// its value, not only the cell that happens to be current.
TEST_F(SheetTest, CtrlCInTheListCopiesTheRowsCaptionAndValue) {
    MoreInfoSheet sheet;
    auto f = record(QStringLiteral("Ai"), true, QStringLiteral("25.3.1"), QStringLiteral("24.0"));
    sheet.fc = f;
    sheet.DisplayInfo(f);
    sheet.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&sheet));
    myListBox* list = Probe::list(sheet);
    list->setFocus();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                      list->visualRect(list->model()->index(6, 0)).center());
    ASSERT_EQ(list->selectedRowIndex(), 6);
    QGuiApplication::clipboard()->setText(QStringLiteral("before"));
    QTest::keyClick(list, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QGuiApplication::clipboard()->text(),
              QStringLiteral("PostScript: AI8_CreatorVersion\t25.3.1"));
}

// The list shows that it has the keyboard focus also before any row is
// chosen: a ring in the highlight colour over its border.
TEST_F(SheetTest, TheListShowsTheKeyboardFocus) {
    MoreInfoSheet sheet;
    sheet.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&sheet));
    myListBox* list = Probe::list(sheet);
    const QColor highlight = sheet.palette().color(QPalette::Highlight);
    // The ring counts as shown only when both the list's left edge and its bottom edge have the
    // highlight colour in the sheet's grab.
    const auto ringShown = [&] {
        const QImage shot = sheet.grab().toImage();
        const QRect frame = list->geometry();
        return shot.pixelColor(frame.left(), frame.center().y()) == highlight &&
               shot.pixelColor(frame.center().x(), frame.bottom()) == highlight;
    };
    Probe::ignoreButton(sheet)->setFocus();
    EXPECT_FALSE(ringShown());
    QTest::keyClick(&sheet, Qt::Key_Backtab); // to the list, as Shift+Tab goes
    // No row is selected, so the ring cannot be the selection colour.
    QTRY_VERIFY(list->hasFocus());
    EXPECT_EQ(list->selectedRowIndex(), -1);
    EXPECT_TRUE(ringShown());
}

// Re-reading real documents.
class SheetReReadTest : public SheetTest {
protected:
    // The temporary folder must exist before any document is written into it.
    void SetUp() override {
        SheetTest::SetUp();
        ASSERT_TRUE(m_dir.isValid());
    }

    // A sheet as the chooser leaves it: showing the first reading.
    std::unique_ptr<MoreInfoSheet> openOn(const QString& path) {
        // first is kept so that a re-read shows up as a different record pointer in fc.
        auto sheet = std::make_unique<MoreInfoSheet>();
        first = FileInfo::GetInfoMinimum(QFileInfo(path), true);
        EXPECT_TRUE(first);
        sheet->fc = first;
        sheet->myItem = QFileInfo(path);
        sheet->ResetDisplay();
        sheet->DisplayInfo(first);
        return sheet;
    }

    QTemporaryDir m_dir;
    FileClassPtr first;
};

// Detect empties the display, shows the wheel and starts Timer1, the time-limited timer, while fc
// still holds first. The file size appears at once, in KB. After the timer the new record fills
// the list. Timings appear in rows 5 and 6 only, and Label1 shows the total with three decimals.
TEST_F(SheetReReadTest, DetectReadsAgainFromATimerAndShowsTheTimings) {
    const QString path = SheetDocs::write(m_dir, QStringLiteral("poster.ai"), SheetDocs::aiLines());
    auto sheet = openOn(path);
    myListBox* list = Probe::list(*sheet);
    EXPECT_EQ(list->cellTextAt(0, 1), QStringLiteral("poster.ai"));

    Probe::detectButton(*sheet)->click();
    // Pending: emptied, the wheel turning, the timer armed; nothing read yet.
    EXPECT_TRUE(sheet->Timer1()->isActive());
    EXPECT_FALSE(sheet->Timer2()->isActive());
    EXPECT_TRUE(sheet->ProgressWheel1()->isVisibleTo(sheet.get()));
    EXPECT_TRUE(list->cellTextAt(0, 1).isEmpty());
    EXPECT_EQ(sheet->fc, first);
    EXPECT_TRUE(sheet->LabelFileSize()->text().startsWith(QStringLiteral("File Size: ")));
    EXPECT_TRUE(sheet->LabelFileSize()->text().endsWith(QStringLiteral(" KB")));

    QTRY_VERIFY(sheet->fc != first);
    ASSERT_TRUE(sheet->fc);
    EXPECT_FALSE(sheet->ProgressWheel1()->isVisibleTo(sheet.get()));
    EXPECT_EQ(list->cellTextAt(0, 1), QStringLiteral("poster.ai"));
    EXPECT_EQ(list->cellTextAt(4, 1), QStringLiteral("Ai"));
    EXPECT_EQ(list->cellTextAt(5, 1), QStringLiteral("Adobe Illustrator(R) 24.0"));
    EXPECT_EQ(list->cellTextAt(6, 1), QStringLiteral("25.3.1"));
    EXPECT_EQ(sheet->LabelCreated()->text(), QStringLiteral("Illustrator 2021 (25.3.1)"));
    EXPECT_EQ(sheet->LabelSaved()->text(), QStringLiteral("Illustrator 2020 (24.0)"));
    EXPECT_EQ(list->cellTextAt(5, 2), sheet->fc->time_Creator1);
    EXPECT_EQ(list->cellTextAt(6, 2), sheet->fc->time_AI8_CreatorVersion);
    EXPECT_FALSE(list->cellTextAt(6, 2).isEmpty());
    for (int row : {0, 1, 2, 4})
        EXPECT_TRUE(list->cellTextAt(row, 2).isEmpty()) << row;
    EXPECT_EQ(sheet->Label1()->text(), sheet->fc->time_TotalSeconds + QStringLiteral(" seconds"));
    EXPECT_TRUE(sheet->Label1()->text().contains(
        QRegularExpression(QStringLiteral("^\\d+\\.\\d{3} seconds$"))));
}

// With the time limit off, Detect starts Timer2. The Ignore button starts Timer2 even with the
// limit on, and the record from that read is not timed out.
TEST_F(SheetReReadTest, TheTimeLimitSettingPicksTheTimer) {
    const QString path = SheetDocs::write(m_dir, QStringLiteral("poster.ai"), SheetDocs::aiLines());
    auto sheet = openOn(path);
    Probe::timeLimitBox(*sheet)->click(); // off: Detect reads without the limit
    Probe::detectButton(*sheet)->click();
    EXPECT_FALSE(sheet->Timer1()->isActive());
    EXPECT_TRUE(sheet->Timer2()->isActive());
    QTRY_VERIFY(!sheet->Timer2()->isActive());

    Probe::timeLimitBox(*sheet)
        ->click(); // on again: "Detect without Time Limit" still reads without
    Probe::ignoreButton(*sheet)->click();
    EXPECT_FALSE(sheet->Timer1()->isActive());
    EXPECT_TRUE(sheet->Timer2()->isActive());
    QTRY_VERIFY(!sheet->Timer2()->isActive());
    EXPECT_FALSE(sheet->fc->IsTimeOut);
}

// With the EPS option on, the record starts without its second creator and with the hint label.
// Turning the option off and reading again fills row 7, times rows 3 and 7, and shows the lower
// saved version in red.
TEST_F(SheetReReadTest, AnEpsReReadFollowsTheEpsOption) {
    const QString path = SheetDocs::write(m_dir, QStringLiteral("logo.eps"), SheetDocs::epsLines());
    auto sheet = openOn(path);
    myListBox* list = Probe::list(*sheet);
    EXPECT_EQ(sheet->LabelSaved()->text(),
              QStringLiteral("Turn off EPS compatible version detection"));
    EXPECT_TRUE(list->cellTextAt(7, 1).isEmpty());

    Probe::epsBox(*sheet)->click();
    Probe::ignoreButton(*sheet)->click();
    QTRY_VERIFY(sheet->fc != first);
    EXPECT_EQ(list->cellTextAt(3, 1), QStringLiteral("Adobe Illustrator CS6 (Macintosh)"));
    EXPECT_EQ(list->cellTextAt(4, 1), QStringLiteral("EPS"));
    EXPECT_EQ(list->cellTextAt(7, 1), QStringLiteral("Adobe Illustrator(R) 15.0"));
    EXPECT_FALSE(list->cellTextAt(3, 2).isEmpty()) << "the creator-tool reading is timed for EPS";
    EXPECT_FALSE(list->cellTextAt(7, 2).isEmpty());
    EXPECT_EQ(sheet->LabelCreated()->text(), QStringLiteral("Illustrator CS6 (16.0.0)"));
    EXPECT_EQ(sheet->LabelSaved()->text(), QStringLiteral("Illustrator CS5 (15.0)"));
    EXPECT_EQ(textColour(sheet->LabelSaved()), QColor(0xFF, 0, 0));
}

// When the re-read finds no document, fc becomes null and the sheet shows the empty state.
TEST_F(SheetReReadTest, AReReadOfAVanishedDocumentShowsNoRecord) {
    const QString path = SheetDocs::write(m_dir, QStringLiteral("poster.ai"), SheetDocs::aiLines());
    auto sheet = openOn(path);
    ASSERT_TRUE(QFile::remove(path));
    Probe::detectButton(*sheet)->click();
    QTRY_VERIFY(!sheet->Timer1()->isActive());
    EXPECT_FALSE(sheet->fc);
    EXPECT_FALSE(sheet->ProgressWheel1()->isVisibleTo(sheet.get()));
    EXPECT_TRUE(sheet->LabelFileSize()->text().isEmpty());
    EXPECT_TRUE(sheet->Label1()->text().isEmpty());
    for (int row = 0; row < 8; ++row)
        EXPECT_TRUE(Probe::list(*sheet)->cellTextAt(row, 1).isEmpty());
}

// Without a record or an item, Detect starts no timer and does not show the wheel.
TEST_F(SheetReReadTest, DetectWithoutADocumentDoesNothing) {
    MoreInfoSheet sheet;
    Probe::detectButton(sheet)->click();
    EXPECT_FALSE(sheet.Timer1()->isActive());
    EXPECT_FALSE(sheet.Timer2()->isActive());
    EXPECT_FALSE(sheet.ProgressWheel1()->isVisibleTo(&sheet));
}

// A chooser window that records what the sheet asks of it.
class RecordingChooser : public InfoWindow {
public:
    // Records the refresh flag and the chooser's record at the moment of the call, so the order of
    // the hand-over can be checked.
    void SetView(bool refreshOnly) override {
        views.append(refreshOnly);
        recordAtView = theFileClass;
    }
    // Counts calls to runAttachedWindow.
    void runAttachedWindow() override { ++bubbles; }

    QList<bool> views;
    FileClassPtr recordAtView;
    int bubbles = 0;
};

struct CloseCase {
    const char* what;
    bool timeOut;
    bool illustrator;
    QString created;
    qint64 modeAfter; // the record starts at 7, a mode nothing sets
};

// A timed-out record gets kModeTimeLimitReached. The 22.0.0 and 21.0.2 releases leave the mode at
// 7. 25.0.0 goes through the decision, which with no apps installed gives
// kModeNoIllustratorInstalled. Empty or non-Illustrator records get their own modes. Close stores
// the record in the chooser before one SetView(true), calls runAttachedWindow once, stores the
// width, hides the sheet and deletes it later.
TEST_F(SheetTest, CloseDecidesTheModeAndHandsTheRecordBack) {
    IllustratorApp::AppClassALL.clear(); // no Illustrator installed: the decision gives 1
    const CloseCase cases[] = {
        {"timed out", true, true, QStringLiteral("25.0.0"), kModeTimeLimitReached},
        {"known-bad release", false, true, QStringLiteral("22.0.0"), 7},
        {"known-bad, other case", false, true, QStringLiteral("21.0.2"), 7},
        {"decision runs", false, true, QStringLiteral("25.0.0"), kModeNoIllustratorInstalled},
        {"version not detected", false, true, QString(), kModeVersionNotDetected},
        {"not an Illustrator file", false, false, QStringLiteral("25.0.0"),
         kModeNotIllustratorFile},
    };
    for (const CloseCase& c : cases) {
        // Set back to 450 each round, so reading 612 afterwards proves that Close stored the
        // sheet's width.
        Preferences::pMoreInfoSheetWidth = 450;
        RecordingChooser chooser;
        auto shown = record(QStringLiteral("Ai"), true, QStringLiteral("24.0.0"), QString());
        chooser.theFileClass = shown;
        auto f = record(QStringLiteral("Ai"), c.illustrator, c.created, QString());
        f->IsTimeOut = c.timeOut;
        f->InfoWindowMode = 7;
        QPointer<MoreInfoSheet> sheet = new MoreInfoSheet(&chooser);
        sheet->iw = &chooser;
        sheet->fc = f;
        sheet->setSheetWidth(612);
        sheet->ShowWithin(&chooser);
        EXPECT_EQ(sheet->windowModality(), Qt::WindowModal) << c.what;

        sheet->PushButton1()->click();
        EXPECT_EQ(f->InfoWindowMode, c.modeAfter) << c.what;
        EXPECT_EQ(chooser.theFileClass, f) << c.what;
        EXPECT_EQ(chooser.views, QList<bool>{true}) << c.what;
        EXPECT_EQ(chooser.recordAtView, f)
            << c.what << ": the record is handed over before the refill";
        EXPECT_EQ(chooser.bubbles, 1) << c.what;
        EXPECT_EQ(Preferences::pMoreInfoSheetWidth, 612) << c.what;
        EXPECT_FALSE(sheet->isVisible()) << c.what;
        QTRY_VERIFY(sheet.isNull()); // the sheet lets go of the record and the chooser
    }
}

// Escape and close() both leave the sheet open and tell the chooser nothing. Return presses the
// default Close button, which ends the sheet and refreshes the chooser once.
TEST_F(SheetTest, OnlyTheCloseButtonEndsTheSheet) {
    RecordingChooser chooser;
    QPointer<MoreInfoSheet> sheet = new MoreInfoSheet(&chooser);
    sheet->iw = &chooser;
    sheet->fc = record(QStringLiteral("Ai"), true, QStringLiteral("25.0.0"), QString());
    sheet->ShowWithin(&chooser);
    QTest::keyClick(sheet.data(), Qt::Key_Escape);
    EXPECT_FALSE(sheet->close());
    EXPECT_TRUE(sheet->isVisible());
    EXPECT_TRUE(chooser.views.isEmpty());
    EXPECT_EQ(chooser.bubbles, 0);
    QTest::keyClick(sheet.data(), Qt::Key_Return); // Close is the default button
    EXPECT_EQ(chooser.views.size(), 1);
    QTRY_VERIFY(sheet.isNull());
}

// The read without a limit replaces the timed-out first record. Close hands over the new record,
// not timed out, whose 26.0.0 version goes through the decision.
TEST_F(SheetReReadTest, CloseAfterAReReadHandsTheNewRecordBack) {
    IllustratorApp::AppClassALL.clear(); // no Illustrator installed: the decision gives 1
    const QString path = SheetDocs::write(m_dir, QStringLiteral("poster.ai"),
                                          SheetDocs::aiLines(QStringLiteral("26.0.0")));
    RecordingChooser chooser;
    auto sheet = openOn(path);
    chooser.theFileClass = first;
    first->IsTimeOut = true; // as the batch had it
    sheet->iw = &chooser;
    Probe::ignoreButton(*sheet)->click();
    QTRY_VERIFY(sheet->fc != first);
    const FileClassPtr reRead = sheet->fc;
    sheet->PushButton1()->click();
    EXPECT_EQ(chooser.theFileClass, reRead);
    EXPECT_FALSE(reRead->IsTimeOut);
    EXPECT_EQ(reRead->InfoWindowMode, kModeNoIllustratorInstalled);
}

// When the re-read found no document, Close leaves the chooser's record and view alone but still
// calls runAttachedWindow once.
TEST_F(SheetReReadTest, CloseAfterTheDocumentVanishedKeepsTheChoosersRecord) {
    const QString path = SheetDocs::write(m_dir, QStringLiteral("poster.ai"), SheetDocs::aiLines());
    RecordingChooser chooser;
    auto sheet = openOn(path);
    chooser.theFileClass = first;
    sheet->iw = &chooser;
    ASSERT_TRUE(QFile::remove(path));
    Probe::detectButton(*sheet)->click();
    QTRY_VERIFY(!sheet->fc);
    sheet->PushButton1()->click();
    EXPECT_EQ(chooser.theFileClass, first);
    EXPECT_TRUE(chooser.views.isEmpty()) << "nothing new to show";
    EXPECT_EQ(chooser.bubbles, 1);
}

} // namespace
