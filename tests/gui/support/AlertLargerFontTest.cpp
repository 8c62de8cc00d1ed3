// With a larger system font an alert grows with it: no text or button
// caption is cut, in English and in Japanese.
#include <QApplication>
#include <QMessageBox>
#include <QTimer>
#include <gtest/gtest.h>

#include "mock/QtPrinters.h"
#include "mock/TextCuts.h"
#include "platform/qt/QtAlerts.h"
#include "texts/Localized.h"
#include "texts/LocalizedMenu.h"
#include "texts/Texts.h"

namespace {

class AlertLargerFont : public ::testing::TestWithParam<TextCuts::FontCase> {
protected:
    void TearDown() override {
        QApplication::setFont(m_defaultFont);
        Texts::removeTranslator();
    }

    QFont m_defaultFont = QApplication::font();
};

// Notes the cut texts of the next message box, then answers it.
void inspectNextBox(QStringList* cuts) {
    QTimer::singleShot(0, [=] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box || !box->isVisible()) {
            inspectNextBox(cuts);
            return;
        }
        *cuts = TextCuts::in(box);
        box->buttons().first()->click();
    });
}

TEST_P(AlertLargerFont, NoTextIsCut) {
    const TextCuts::FontCase c = GetParam();
    if (c.japanese) {
        ASSERT_TRUE(Texts::installTranslator(QLocale(QLocale::Japanese, QLocale::Japan)));
    }
    QFont font = m_defaultFont;
    font.setPointSizeF(c.points);
    QApplication::setFont(font);

    // The alert with the most buttons, the quit wait's, and one with details.
    MessageDialogSpec mixed;
    mixed.icon = MessageDialogSpec::Caution;
    mixed.message = Localized::kCapMoreInDesignAreBooted();
    mixed.explanation = Localized::kCapRecommendNotOpenNow();
    mixed.actionCaption = Localized::kNotBoot();
    mixed.cancelCaption = Localized::kQuitTavi();
    mixed.cancelVisible = true;
    mixed.alternateCaption = Localized::kCapIgnoreWarning();
    mixed.alternateVisible = true;
    MessageDialogSpec wait;
    wait.message = Localized::kMassage_5seconds();
    wait.explanation = Localized::kMassage_Manually_quit();
    wait.actionCaption = LocalizedMenu::kQuit();
    MessageDialogSpec failure = wait;
    failure.details = QStringLiteral("exit status 1");

    QtAlerts alerts;
    for (const MessageDialogSpec& spec : {mixed, wait, failure}) {
        QStringList cuts;
        inspectNextBox(&cuts);
        alerts.showDialog(spec);
        EXPECT_EQ(cuts, QStringList()) << spec.message.toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(FontsAndLanguages, AlertLargerFont,
                         ::testing::ValuesIn(TextCuts::fontCases()),
                         [](const auto& c) { return TextCuts::nameOf(c.param); });

} // namespace
