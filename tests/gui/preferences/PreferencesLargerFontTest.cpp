// With a larger system font the preferences window grows with it: no
// caption is cut, in English and in Japanese; at the default font it keeps
// its size.
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QRadioButton>
#include <QSlider>
#include <gtest/gtest.h>

#include "mock/QtPrinters.h"
#include "mock/SettingsDefaults.h"
#include "mock/TextCuts.h"

#include "shell/MainMenuBar.h"
#include "texts/Texts.h"
#include "windows/preferences/PreferencesWindow.h"

namespace {

class PreferencesLargerFont : public ::testing::TestWithParam<TextCuts::FontCase> {
protected:
    void SetUp() override { SettingsDefaults::restore(); }
    void TearDown() override {
        QApplication::setFont(m_defaultFont);
        Texts::removeTranslator();
        SettingsDefaults::restore();
    }

    QFont m_defaultFont = QApplication::font();
};

TEST_P(PreferencesLargerFont, NoCaptionIsCut) {
    const TextCuts::FontCase c = GetParam();
    if (c.japanese) {
        ASSERT_TRUE(Texts::installTranslator(QLocale(QLocale::Japanese, QLocale::Japan)));
    }
    QFont font = m_defaultFont;
    font.setPointSizeF(c.points);
    QApplication::setFont(font);

    PreferencesWindow window;
    // The widest caption the time limit has.
    window.setSlider(10);
    EXPECT_EQ(TextCuts::in(&window), QStringList());
    // The slider keeps clear of the time limit's caption.
    EXPECT_GE(window.Slider1()->x(),
              window.CheckBoxTimeLimit()->x() + window.CheckBoxTimeLimit()->sizeHint().width());
    // Every control inside the window.
    for (const QWidget* control : window.findChildren<QWidget*>()) {
        if (control->isWindow() || !control->isVisibleTo(&window))
            continue;
        const QRect frame(control->mapTo(&window, QPoint(0, 0)), control->size());
        EXPECT_TRUE(window.rect().contains(frame)) << control->objectName().toStdString();
    }
    if (c.points == 9.0) {
        EXPECT_EQ(window.size(), QSize(608, 254 + MainMenuBar::barHeight(&window)))
            << "the default font keeps the layout's size";
    } else {
        EXPECT_GT(window.width(), 608) << "a larger font grows the window";
    }
}

INSTANTIATE_TEST_SUITE_P(FontsAndLanguages, PreferencesLargerFont,
                         ::testing::ValuesIn(TextCuts::fontCases()),
                         [](const auto& c) { return TextCuts::nameOf(c.param); });

} // namespace
