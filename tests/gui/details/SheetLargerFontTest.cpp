// With a larger system font the details sheet grows with it: no label,
// button or check box text is cut, in English and in Japanese; at the
// default font it keeps its size.
#include <QApplication>
#include <QHeaderView>
#include <QLabel>
#include <QSlider>
#include <gtest/gtest.h>

#include <memory>

#include "SheetProbe.h"
#include "inspection/FileInfo.h"
#include "mock/QtPrinters.h"
#include "mock/SettingsDefaults.h"
#include "mock/TextCuts.h"
#include "support/MyGlobal.h"
#include "texts/Localized.h"
#include "texts/LocalizedMI.h"
#include "texts/Texts.h"
#include "windows/details/MoreInfoSheet.h"

namespace {

class SheetLargerFont : public ::testing::TestWithParam<TextCuts::FontCase> {
protected:
    // Restores the settings defaults so that each font and language case starts from the same
    // preferences.
    void SetUp() override { SettingsDefaults::restore(); }
    // QApplication::setFont and the installed translator are process-wide, so both are undone here
    // or they would carry into the next case.
    void TearDown() override {
        QApplication::setFont(m_defaultFont);
        Texts::removeTranslator();
        SettingsDefaults::restore();
    }

    // Taken when the fixture is constructed, before the test body changes the font, so that
    // TearDown can put it back and each case scales from the same family.
    QFont m_defaultFont = QApplication::font();
};

// A record as a reading leaves it: the versions found, or (saved empty) the
// hint to look in the list.
FileClassPtr record(const QString& saved) {
    auto f = std::make_shared<FileClass>();
    f->File = QFileInfo(QStringLiteral("/nowhere/poster.ai"));
    f->Kind = QStringLiteral("Ai");
    f->IsIllustratorFile = true;
    f->AppName = QStringLiteral("Illustrator");
    f->Determine_Created = QStringLiteral("29.0.0");
    f->Determine_Saved = saved;
    f->Creator1 = QStringLiteral("Adobe Illustrator(R) 24.0");
    f->AI8_CreatorVersion = QStringLiteral("29.0.0");
    f->time_TotalSeconds = QStringLiteral("0.052");
    return f;
}

TEST_P(SheetLargerFont, NoTextIsCut) {
    // Each case gives a point size and whether the Japanese texts are used.
    const TextCuts::FontCase c = GetParam();
    if (c.japanese) {
        // The translator goes in before any sheet is built, so every caption is measured in
        // Japanese. The assertion stops the case if the translator cannot be installed.
        ASSERT_TRUE(Texts::installTranslator(QLocale(QLocale::Japanese, QLocale::Japan)));
    }
    QFont font = m_defaultFont;
    // A copy of the default font is resized, so only the size changes between cases and not the
    // family.
    font.setPointSizeF(c.points);
    QApplication::setFont(font);

    // Each case runs twice, once with a filled saved version and once with it empty, because the
    // two give the saved label different texts.
    for (const QString& saved : {QStringLiteral("24.0.0"), QString()}) {
        // A fresh sheet is built on each pass, so growth from the first record cannot carry over
        // into the second.
        MoreInfoSheet sheet;
        const FileClassPtr f = record(saved);
        sheet.fc = f;
        sheet.LabelFileSize()->setText(LocalizedMI::kLabel_FileSize() +
                                       MyGlobal::GetSizeString(1234567.0));
        // Starting at the minimum width means any extra width at the end comes from the font, not
        // from an earlier size.
        sheet.setSheetWidth(MoreInfoSheet::kMinimumWidth);
        sheet.ResetDisplay();
        sheet.DisplayInfo(f);
        sheet.Label1()->setText(f->time_TotalSeconds + QLatin1Char(' ') + Localized::kSeconds());
        // The widest caption the time limit has.
        MoreInfoSheetProbe::setSlider(sheet, 10);

        const std::string where = saved.isEmpty() ? "with the hint" : "with the versions";
        // An empty list of cut texts is the pass condition. The message names which record failed.
        EXPECT_EQ(TextCuts::in(&sheet), QStringList()) << where;
        // The list's captions and header fit their columns.
        myListBox* list = MoreInfoSheetProbe::list(sheet);
        // The cells are measured with the list's own font.
        const QFontMetrics metrics(list->font());
        for (int row = 0; row < list->rowCount(); ++row) {
            // Each column-0 caption must be no wider than its column. The failure message prints
            // the caption itself.
            EXPECT_LE(metrics.horizontalAdvance(list->cellTextAt(row, 0)), list->columnWidth(0))
                << list->cellTextAt(row, 0).toStdString();
            // Each row must be at least one line of text tall.
            EXPECT_LE(metrics.height(), list->rowHeight(row)) << where;
        }
        const QCheckBox* timeLimit = MoreInfoSheetProbe::timeLimitBox(sheet);
        // The check compares against the box's sizeHint rather than its current width. A box
        // squeezed to fit still fails if its full caption would reach under the slider.
        EXPECT_GE(sheet.Slider1()->x(), timeLimit->x() + timeLimit->sizeHint().width())
            << "the slider keeps clear of the time limit's caption";
        // Every visible child, however deeply nested, must lie wholly inside the sheet. Separate
        // windows are skipped because they are not placed within it.
        for (const QWidget* control : sheet.findChildren<QWidget*>()) {
            if (control->isWindow() || !control->isVisibleTo(&sheet))
                continue;
            // mapTo turns the child's origin into sheet coordinates, so nested controls are
            // compared against the same rectangle.
            const QRect frame(control->mapTo(&sheet, QPoint(0, 0)), control->size());
            EXPECT_TRUE(sheet.rect().contains(frame)) << control->objectName().toStdString();
        }
        // Nine points is taken as the default size. There the sheet must match the layout exactly,
        // and any other size must widen it.
        if (c.points == 9.0) {
            EXPECT_EQ(sheet.size(), QSize(MoreInfoSheet::kMinimumWidth, MoreInfoSheet::kHeight))
                << "the default font keeps the layout's size";
        } else {
            EXPECT_GT(sheet.width(), MoreInfoSheet::kMinimumWidth)
                << "a larger font grows the sheet";
        }
    }
}

// Each FontCase is turned into the suffix of the test's name.
INSTANTIATE_TEST_SUITE_P(FontsAndLanguages, SheetLargerFont,
                         ::testing::ValuesIn(TextCuts::fontCases()),
                         [](const auto& c) { return TextCuts::nameOf(c.param); });

} // namespace
