// The chooser window as the user sees it: pictures of the main situations
// in both appearances and both languages, and the pixel rules that matter
// (stripes, greyed rows, bubble colour).

#include <QApplication>
#include <QPainter>
#include <QPalette>
#include <QPushButton>
#include <QStyleFactory>

#include "ChooserFixture.h"
#include "mock/DarkPalette.h"
#include "shell/Startup.h"
#include "windows/chooser/AttachedWindow.h"

namespace {

// The window with its bubble, which it draws itself, as one picture.
QImage picture(InfoWindow& w) {
    // grab renders the widget and its children into a pixmap, converted here so pixels can be
    // read.
    return w.grab().toImage();
}

// Writes dir/name.png only when TAVI_SHOT_DIR is set; otherwise the pictures are taken and checked
// but never saved.
void keep(const QImage& image, const QString& name) {
    const QString dir = qEnvironmentVariable("TAVI_SHOT_DIR");
    if (!dir.isEmpty())
        image.save(dir + QLatin1Char('/') + name + QStringLiteral(".png"));
}

class LookTest : public ChooserFixture {
protected:
    void SetUp() override {
        ChooserFixture::SetUp();
        // The static flag makes installDesktopServices run only once per process, however many
        // tests use this fixture.
        static bool installed = false;
        if (!installed) {
            Startup::installDesktopServices();
            installed = true;
        }
        // The dark variants replace the application palette, so the palette is saved here and
        // restored in TearDown.
        m_palette = QApplication::palette();
    }
    void TearDown() override {
        QApplication::setPalette(m_palette);
        ChooserFixture::TearDown();
    }

    // Adds five versions and marks the 28.0.0 one as running.
    void installations() {
        addIllustrator(QStringLiteral("Adobe Illustrator CC 2019"), QStringLiteral("23.0.0"));
        addIllustrator(QStringLiteral("Adobe Illustrator 2021"), QStringLiteral("25.2.0"));
        addIllustrator(QStringLiteral("Adobe Illustrator 2022"), QStringLiteral("26.0.0"));
        auto running =
            addIllustrator(QStringLiteral("Adobe Illustrator 2024"), QStringLiteral("28.0.0"));
        addIllustrator(QStringLiteral("Adobe Illustrator (Beta)"), QStringLiteral("29.0.0"));
        setRunning(running->appPackege);
    }

    InfoWindow& shown(const FileClassPtr& fc, bool alertIcon = true) {
        InfoWindow& w = open(fc, alertIcon);
        w.show();
        // Processes pending events, so show and layout have happened before anything is grabbed or
        // measured.
        QApplication::processEvents();
        return w;
    }

    QPalette m_palette;
};

struct Look {
    const char* name;
    bool dark;
    bool japanese;
};

class LookVariants : public LookTest, public ::testing::WithParamInterface<Look> {};

TEST_P(LookVariants, SeveralVersionsPhotoshopAndTimeOut) {
    const Look look = GetParam();
    if (look.dark)
        QApplication::setPalette(darkPalette());
    if (look.japanese) {
        ASSERT_TRUE(Texts::installTranslator(QLocale(QLocale::Japanese, QLocale::Japan)));
    }
    installations();
    addPhotoshop(QStringLiteral("Adobe Photoshop 2023"), QStringLiteral("24.0.0"));
    setRunning(
        addPhotoshop(QStringLiteral("Adobe Photoshop 2024"), QStringLiteral("25.0.0"))->appPackege);

    {
        // Created 25.2.0, saved 24.0.0, with another version running.
        InfoWindow& w = shown(document(QStringLiteral("Poster.ai"), QStringLiteral("25.2.0"),
                                       QStringLiteral("24.0.0"), kModeOtherVersionRunning));
        const QImage image = picture(w);
        keep(image, QStringLiteral("illustrator-%1").arg(QLatin1String(look.name)));
        ASSERT_TRUE(w.m);
        // The bubble is dark grey under the white text, nine tenths opaque
        // over the window.
        const QImage bubble = w.m->grab().toImage();
        const QColor fill = bubble.pixelColor(6, bubble.height() / 2 - 12);
        const QColor window = w.palette().color(QPalette::Window);
        // Expected channel = 0.9·65 + 0.1·window, within 2. For the light window, 0xEC = 236 gives
        // 58.5 + 23.6 ≈ 82.
        EXPECT_NEAR(fill.red(), 0.9 * 65 + 0.1 * window.red(), 2);
        EXPECT_NEAR(fill.green(), 0.9 * 65 + 0.1 * window.green(), 2);
        // Unselected rows of the list carry the stripes of the appearance;
        // row 0 is not selected (the match is row 1).
        const QImage listImage = w.Listbox1()->viewport()->grab().toImage();
        // Rows are 26 px high, so y 5 lies in row 0 and y 3·26 + 5 = 83 in row 3. x is taken 30 px
        // from the right edge.
        const QColor row0 = listImage.pixelColor(listImage.width() - 30, 5);
        const QColor expected0 = look.dark ? QColor(0x1F, 0x1F, 0x1F) : QColor(0xFF, 0xFF, 0xFF);
        // name() is #rrggbb, so alpha does not take part in the comparison.
        EXPECT_EQ(row0.name(), expected0.name());
        const QColor row3 = listImage.pixelColor(listImage.width() - 30, 3 * 26 + 5);
        const QColor expected3 = look.dark ? QColor(0x17, 0x17, 0x17) : QColor(0xF1, 0xF2, 0xF2);
        EXPECT_EQ(row3.name(), expected3.name());
    }
    {
        InfoWindow& w = shown(photoshopDocument(QStringLiteral("Photo.psd")));
        keep(picture(w), QStringLiteral("photoshop-%1").arg(QLatin1String(look.name)));
        // The content must end exactly where Separator1 begins.
        EXPECT_EQ(contentHeight(w), w.Separator1()->y());
    }
    {
        FileClassPtr fc =
            document(QStringLiteral("Slow.eps"), QString(), QString(), kModeTimeLimitReached);
        fc->Kind = QStringLiteral("EPS");
        fc->IsTimeOut = true;
        // Opened with alertIcon set to false.
        InfoWindow& w = shown(fc, false);
        keep(picture(w), QStringLiteral("timeout-%1").arg(QLatin1String(look.name)));
        EXPECT_TRUE(w.IgnoreButton()->isVisible());
    }
}

// Hyphens are replaced because gtest parameter names may contain only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Appearances, LookVariants,
                         ::testing::Values(Look{"light-en", false, false},
                                           Look{"dark-en", true, false},
                                           Look{"light-ja", false, true},
                                           Look{"dark-ja", true, true}),
                         [](const auto& param) {
                             QString n = QLatin1String(param.param.name);
                             return n.replace(QLatin1Char('-'), QLatin1Char('_')).toStdString();
                         });

// One picture per bubble rule.
TEST_F(LookTest, EveryBubble) {
    // Each case pairs a created version with a mode value. The same case list is shown in English
    // and then in Japanese.
    installations();
    struct Case {
        const char* name;
        const char* created;
        qint64 mode;
    } cases[] = {{"bubble-22", "22.0.0", 0},    {"bubble-2531", "25.3.1", 0},
                 {"bubble-2101", "21.0.1", 0},  {"bubble-minor", "25.1.0", 2},
                 {"bubble-major", "27.0.0", 3}, {"bubble-running", "25.2.0", 4},
                 {"bubble-notdetected", "", 5}, {"bubble-downgraded", "25.2.0", 6},
                 {"bubble-notai", "", 10},      {"bubble-timeout", "", 11},
                 {"bubble-pdf", "25.2.0", 12}};
    for (bool japanese : {false, true}) {
        if (japanese) {
            ASSERT_TRUE(Texts::installTranslator(QLocale(QLocale::Japanese, QLocale::Japan)));
        }
        for (const Case& c : cases) {
            InfoWindow& w = shown(
                document(QStringLiteral("Art.ai"), QLatin1String(c.created), QString(), c.mode));
            ASSERT_TRUE(w.m) << c.name;
            // The bubble's arrow points down at the middle of the icon's top
            // edge, from below the menu bar where the window has one.
            const QPoint tip = w.m->mapToGlobal(QPoint(w.m->arrowX(), w.m->height()));
            const QPoint anchor =
                w.Canvas1()->parentWidget()->mapToGlobal(QPoint(w.Canvas1()->x() + 23, 13));
            EXPECT_LE(qAbs(tip.x() - anchor.x()), 1) << c.name;
            EXPECT_LE(qAbs(tip.y() - anchor.y()), 2) << c.name;
            // The top of the grabbed widget must not be above the bottom of the menu bar's height,
            // measured from the window's top.
            const int barBottom = w.mapToGlobal(QPoint(0, MainMenuBar::barHeight(&w))).y();
            EXPECT_GE(w.m->mapToGlobal(QPoint(0, 0)).y(), barBottom) << c.name;
            // Saved as, for example, bubble-22-en.png.
            keep(picture(w),
                 QStringLiteral("%1-%2").arg(QLatin1String(c.name), japanese ? "ja" : "en"));
        }
    }
}

} // namespace
