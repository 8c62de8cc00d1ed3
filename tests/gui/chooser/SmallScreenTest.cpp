// On a screen too short for its layout the chooser is cut to the screen's
// available area, never beyond it: the list keeps two whole rows, the empty
// bands between the controls below it give up room first, and no control
// leaves the window or covers another. This holds on the first fill and
// after every later one (the details sheet closing, a re-read).

#include <QApplication>
#include <QFrame>

#include "ChooserFixture.h"
#include "support/widgets/WindowEx.h"

namespace {

struct Screen {
    const char* name;
    double points;
    bool japanese;
    QRect area;   // the screen's available area
    int versions; // installed versions, one row each
    const char* created;
    qint64 mode;
};

std::ostream& operator<<(std::ostream& out, const Screen& s) {
    return out << s.name;
}

// The frame openbox draws around a window: a title bar and thin borders.
const QMargins kFrame(1, 22, 1, 1);

class SmallScreenTest : public ChooserFixture, public ::testing::WithParamInterface<Screen> {
protected:
    void TearDown() override {
        QApplication::setFont(m_defaultFont);
        ChooserFixture::TearDown();
    }

    // The window inside the area, frame and all; every control inside the
    // window; the list with two whole rows at least; the controls below it
    // one under another, none covering the list or another.
    void expectFits(InfoWindow& w, const char* when) {
        SCOPED_TRACE(when);
        const QRect area = GetParam().area;
        // The frame the platform drew once the window showed, else the one
        // the placement counts with; the window's position is the frame's.
        const QRect outer = w.frameGeometry();
        const QRect inner = w.geometry();
        const QMargins drawn(inner.left() - outer.left(), inner.top() - outer.top(),
                             outer.right() - inner.right(), outer.bottom() - inner.bottom());
        const QRect frame(w.pos(), w.size().grownBy(drawn.isNull() ? kFrame : drawn));
        EXPECT_GE(frame.top(), area.top());
        EXPECT_LE(frame.bottom(), area.bottom())
            << "window " << frame.top() << "+" << frame.height();
        const QWidget* content = w.Listbox1()->parentWidget();
        const QList<QWidget*> controls = {
            w.Listbox1(),     w.OpenButton(), w.CancelButton(), w.QuitButton(), w.MoreButton(),
            w.Separator1(),   w.CheckBox1(),  w.CheckBox2(),    w.CheckBox3(),  w.IgnoreButton(),
            w.LabelCreated(), w.LabelSaved(), w.Canvas1()};
        for (const QWidget* control : controls) {
            if (control->isHidden())
                continue;
            EXPECT_TRUE(content->rect().contains(control->geometry()))
                << control->objectName().toStdString() << " at " << control->y() << "+"
                << control->height() << " in " << content->height();
        }
        myListBox& l = *w.Listbox1();
        EXPECT_GE(l.height() - 2 * l.frameWidth(), 2 * l.defaultRowHeight())
            << "the list shows fewer than two whole rows";
        QList<QWidget*> below = {w.OpenButton(), w.CancelButton(), w.Separator1(),
                                 w.CheckBox1(),  w.CheckBox2(),    w.CheckBox3()};
        if (!w.IgnoreButton()->isHidden())
            below.append(w.IgnoreButton());
        for (const QWidget* a : below) {
            EXPECT_GE(a->y(), l.geometry().bottom()) << a->objectName().toStdString();
            for (const QWidget* b : below)
                EXPECT_TRUE(a == b || !a->geometry().intersects(b->geometry()))
                    << a->objectName().toStdString() << " covers " << b->objectName().toStdString();
        }
    }

    QFont m_defaultFont = QApplication::font();
};

TEST_P(SmallScreenTest, EveryControlStaysOnTheScreen) {
    const Screen& s = GetParam();
    if (s.japanese) {
        ASSERT_TRUE(Texts::installTranslator(QLocale(QLocale::Japanese, QLocale::Japan)));
    }
    QFont font = m_defaultFont;
    font.setPointSizeF(s.points);
    QApplication::setFont(font);
    for (int i = 0; i < s.versions; ++i)
        addIllustrator(QStringLiteral("Adobe Illustrator 20%1").arg(20 + i),
                       QStringLiteral("%1.0.0").arg(24 + i));
    const WindowEx::ScopedScreenArea screen(s.area);
    const WindowEx::ScopedLastFrame frame(kFrame);

    FileClassPtr fc = document(QStringLiteral("a.ai"), QLatin1String(s.created), QString(), s.mode);
    fc->IsTimeOut = true; // the re-read button shows too
    InfoWindow& w = open(fc);
    WindowEx::AdjustWindow(&w);
    w.show();
    expectFits(w, "first fill");

    // The details sheet hands the record back as it closes.
    w.SetView(true);
    expectFits(w, "refilled");

    // The record no longer calls for a bubble.
    w.theFileClass->Determine_Created = QStringLiteral("24.0.0");
    w.theFileClass->InfoWindowMode = kModeNoWarning;
    w.SetView(true);
    EXPECT_FALSE(w.m);
    expectFits(w, "refilled without a bubble");
}

INSTANTIATE_TEST_SUITE_P(
    Screens, SmallScreenTest,
    ::testing::Values(
        Screen{"en_14pt_1024x600_two_rows", 14, false, QRect(0, 0, 1024, 600), 2, "22.0.0", 0},
        Screen{"en_14pt_1024x600_seven_rows", 14, false, QRect(0, 0, 1024, 600), 7, "22.0.0", 0},
        Screen{"ja_14pt_1024x600_panel", 14, true, QRect(0, 28, 1024, 572), 7, "",
               kModeTimeLimitReached},
        Screen{"en_11pt_1024x600", 11, false, QRect(0, 0, 1024, 600), 7, "30.0.0",
               kModeNoMatchingMajor},
        Screen{"ja_14pt_1366x768", 14, true, QRect(0, 0, 1366, 768), 7, "21.0.1", 0},
        Screen{"en_9pt_1280x800", 9, false, QRect(0, 0, 1280, 800), 7, "22.0.0", 0}),
    [](const auto& param) { return std::string(param.param.name); });

// Where the screen has room, the layout is the one drawn for the font: the
// bands between the controls are whole.
TEST_F(ChooserFixture, ARoomyScreenSqueezesNothing) {
    for (int i = 0; i < 3; ++i)
        addIllustrator(QStringLiteral("Adobe Illustrator 20%1").arg(20 + i),
                       QStringLiteral("%1.0.0").arg(24 + i));
    const WindowEx::ScopedScreenArea screen(QRect(0, 0, 1280, 800));
    InfoWindow& w = open(document(QStringLiteral("a.ai"), QStringLiteral("22.0.0")));
    WindowEx::AdjustWindow(&w);
    const int bottom = contentHeight(w);
    EXPECT_EQ(bottom - w.CheckBox3()->geometry().bottom() - 1, 400 - 370);
    EXPECT_EQ(w.OpenButton()->y() - w.Listbox1()->geometry().bottom() - 1, 236 - 225);
}

} // namespace
