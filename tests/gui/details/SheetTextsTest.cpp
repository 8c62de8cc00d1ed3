// The details sheet shows what a document says about itself (its creator
// comments, the version read from them) and the document's name: outside
// text, shown as it is and never read as markup, which could change what it
// looks like or load an image file that the text points at.
#include <QApplication>
#include <QLabel>
#include <gtest/gtest.h>

#include <memory>

#include "mock/QtPrinters.h"
#include "mock/SettingsDefaults.h"
#include "settings/Preferences.h"
#include "windows/details/MoreInfoSheet.h"

namespace {

TEST(SheetTexts, EveryLabelShowsItsTextAsText) {
    SettingsDefaults::restore();
    const QString markup = QStringLiteral("<img src=\"p\"><b>23.0.0");
    auto f = std::make_shared<FileClass>();
    f->File = QFileInfo(QStringLiteral("/nowhere/<b>poster.ai"));
    f->Kind = QStringLiteral("Ai");
    f->IsIllustratorFile = true;
    f->AppName = QStringLiteral("Illustrator");
    f->AI8_CreatorVersion = markup;
    f->Determine_Created = markup;
    f->Determine_Saved = markup;
    f->Creator1 = QStringLiteral("Adobe Illustrator(R) ") + markup;
    f->time_TotalSeconds = QStringLiteral("0.052");

    MoreInfoSheet sheet;
    sheet.fc = f;
    sheet.LabelFileSize()->setText(QStringLiteral("File Size: <i>1 KB"));
    sheet.ResetDisplay();
    sheet.DisplayInfo(f);
    EXPECT_TRUE(sheet.LabelCreated()->text().contains(markup));
    for (const QLabel* label : sheet.findChildren<QLabel*>()) {
        if (label->text().isEmpty())
            continue;
        EXPECT_EQ(label->textFormat(), Qt::PlainText)
            << label->objectName().toStdString() << ": " << label->text().toStdString();
    }
}

} // namespace
