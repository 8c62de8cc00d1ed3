// The chooser and its details sheet at the font sizes, languages, screens and
// appearances people have, on a desktop with a window manager, driven with
// the mouse and the keys (xdotool): wherever the window stands, in its
// default place or dragged to the top of the screen, the warning bubble lies
// inside it, clear of its title bar and menu bar, and points at the
// document's icon; F10 opens the File menu and Alt+H the Help menu, and
// Escape gives the keyboard back to the chooser's controls; the details
// sheet keeps its buttons on the screen. After the sheet has closed, and
// after a running version was quit from the chooser, every control is on
// the screen, the list shows two whole rows at least, and no empty band is
// left where no bubble shows.
//
// With TAVI_TEST_SCREENSHOTS naming a folder, each set-up leaves its screens
// there to be looked at.
#include <QImage>
#include <QRect>

#include <deque>
#include <memory>
#include <vector>

#include "e2e/shell/EndToEndFixture.h"
#include "e2e/shell/XDesktop.h"

namespace {

struct Look {
    const char* name;
    int points;
    bool japanese;
    int screenWidth;
    int screenHeight;
    bool dark;
};

std::ostream& operator<<(std::ostream& out, const Look& look) {
    return out << look.name;
}

// The pixels of the red bubble: its colour, 0.9 opaque over a light or a
// dark window.
bool isBubbleRed(QRgb pixel) {
    return qRed(pixel) >= 140 && qGreen(pixel) <= 80 && qBlue(pixel) <= 80 &&
           qRed(pixel) - qGreen(pixel) >= 100;
}

// The largest patch of bubble-red pixels on the screen outside the places
// of the document's icon and its badge (either may be red too), and its
// lowest point: the arrow's tip.
struct Patch {
    QRect bounds;
    int area = 0;
    QPoint tip;
};

Patch bubbleOn(const QImage& screen, const QList<QRect>& pictures) {
    const QImage image = screen.convertToFormat(QImage::Format_RGB32);
    const int w = image.width();
    const int h = image.height();
    std::vector<char> seen(size_t(w) * size_t(h), 0);
    for (const QRect& picture : pictures)
        for (int y = qMax(0, picture.top()); y <= qMin(h - 1, picture.bottom()); ++y)
            for (int x = qMax(0, picture.left()); x <= qMin(w - 1, picture.right()); ++x)
                seen[size_t(y) * w + x] = 1;
    Patch best;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            if (seen[size_t(y) * w + x] || !isBubbleRed(image.pixel(x, y)))
                continue;
            Patch patch;
            std::deque<QPoint> queue{QPoint(x, y)};
            seen[size_t(y) * w + x] = 1;
            while (!queue.empty()) {
                const QPoint p = queue.front();
                queue.pop_front();
                ++patch.area;
                patch.bounds |= QRect(p, QSize(1, 1));
                for (const QPoint step :
                     {QPoint(1, 0), QPoint(-1, 0), QPoint(0, 1), QPoint(0, -1)}) {
                    const QPoint q = p + step;
                    if (q.x() < 0 || q.y() < 0 || q.x() >= w || q.y() >= h ||
                        seen[size_t(q.y()) * w + q.x()] || !isBubbleRed(image.pixel(q)))
                        continue;
                    seen[size_t(q.y()) * w + q.x()] = 1;
                    queue.push_back(q);
                }
            }
            if (patch.area > best.area)
                best = patch;
        }
    }
    if (best.area > 0) {
        // The tip: the middle of the patch's lowest row.
        const int y = best.bounds.bottom();
        int sum = 0, count = 0;
        for (int x = best.bounds.left(); x <= best.bounds.right(); ++x) {
            if (isBubbleRed(image.pixel(x, y))) {
                sum += x;
                ++count;
            }
        }
        best.tip = QPoint(count ? sum / count : -1, y);
    }
    return best;
}

std::string describe(const QRect& r) {
    return QStringLiteral("%1,%2 %3x%4")
        .arg(r.x())
        .arg(r.y())
        .arg(r.width())
        .arg(r.height())
        .toStdString();
}

class WindowsAtTheirSizes : public ShellEndToEnd, public ::testing::WithParamInterface<Look> {
protected:
    void SetUp() override {
        ShellEndToEnd::SetUp();
        const Look& look = GetParam();
        x = std::make_unique<XDesktop>(
            XServer::WindowManager,
            QStringLiteral("%1x%2x24").arg(look.screenWidth).arg(look.screenHeight));
        if (!x->hasXdotool())
            GTEST_SKIP() << "xdotool is not installed";
        if (x->display().isEmpty())
            GTEST_SKIP() << "no X server with openbox could be started";
    }

    void TearDown() override {
        if (m_program && m_program->state() != QProcess::NotRunning) {
            m_program->kill();
            m_program->waitForFinished();
        }
        ShellEndToEnd::TearDown();
    }

    // The program with a document, by default one of a known-bad release:
    // the chooser shows the red bubble with its longest texts.
    void startChooser(const QString& created = QStringLiteral("22.0.0")) {
        const Look& look = GetParam();
        const QString doc = illustratorDocument(QStringLiteral("Poster.ai"), created);
        QProcessEnvironment env = environment();
        env.remove(QStringLiteral("TAVI_AI_TEST_AUTOCLOSE")); // the test answers
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        env.insert(QStringLiteral("DISPLAY"), x->display());
        env.remove(QStringLiteral("LANGUAGE"));
        env.remove(QStringLiteral("LC_MESSAGES"));
        env.insert(QStringLiteral("LC_ALL"),
                   look.japanese ? QStringLiteral("ja_JP.UTF-8") : QStringLiteral("C.UTF-8"));
        env.insert(QStringLiteral("TAVI_AI_TEST_FONT_POINTS"), QString::number(look.points));
        env.insert(QStringLiteral("TAVI_AI_TEST_PLACES"), QStringLiteral("1"));
        if (look.dark)
            env.insert(QStringLiteral("TAVI_AI_TEST_DARK"), QStringLiteral("1"));
        m_program = startProcess(program(), {doc}, env);
    }

    // The program's window that holds a point of the screen.
    QString windowAt(const QPoint& point) const {
        for (const QString& window : x->windowsOf(m_program->processId()))
            if (x->geometry(window).contains(point))
                return window;
        return {};
    }

    // A window of the program other than those given: a menu that opened.
    QString openMenu(const QStringList& others) const {
        for (const QString& window : x->windowsOf(m_program->processId()))
            if (!others.contains(window))
                return window;
        return {};
    }

    // The chooser, once it shows: the window that holds its document icon.
    void waitForChooser() {
        QRect icon;
        ASSERT_TRUE(XDesktop::waitFor([&] {
            icon = place("Canvas1");
            return !icon.isEmpty() && !(m_chooser = windowAt(icon.center())).isEmpty();
        })) << "the chooser did not show";
    }

    // The last thing the test hook said of what (its words after "what ").
    QString lastSaid(const QString& what) const {
        QString found;
        for (const QString& line : log())
            if (line.startsWith(what + QLatin1Char(' ')))
                found = line.mid(what.size() + 1);
        return found;
    }

    // The control that has the keyboard.
    QString focus() const { return lastSaid(QStringLiteral("focus")); }

    // Whole rows the chooser's list shows, and the height of one.
    std::pair<int, int> rows() const {
        const QStringList v = lastSaid(QStringLiteral("rows Listbox1")).split(QLatin1Char(' '));
        return {v.value(0).toInt(), v.value(1).toInt()};
    }

    // The layout's lengths grow with the font as the program grows them:
    // by the font's pixel size over the default's 12 (96 dots per inch).
    int grown(int length) const {
        const double pixels = qRound(GetParam().points * 96.0 / 72.0);
        return qRound(length * qMax(1.0, pixels / 12.0));
    }

    // Once the chooser has settled: every control inside the window and on
    // the screen, and two whole rows at least in the list.
    void expectEveryControlOnScreen(const char* when) {
        const QRect screen(0, 0, GetParam().screenWidth, GetParam().screenHeight);
        static const char* const controls[] = {"Canvas1",    "MoreButton",   "Listbox1",
                                               "OpenButton", "CancelButton", "QuitButton",
                                               "CheckBox1",  "CheckBox2",    "CheckBox3"};
        QString off;
        QRect window;
        const auto fits = [&] {
            off.clear();
            window = x->geometry(m_chooser);
            for (const char* name : controls) {
                const QRect at = place(name);
                if (at.isEmpty() || !screen.contains(at) || !window.contains(at))
                    off += QLatin1String(name) + QLatin1Char(' ') +
                           QString::fromStdString(describe(at)) + QStringLiteral("; ");
            }
            return off.isEmpty() && rows().first >= 2 && screen.contains(window);
        };
        EXPECT_TRUE(XDesktop::waitFor(fits, 30000))
            << when << ": window " << describe(window) << ", list of " << rows().first
            << " whole rows, off the window or the screen: " << off.toStdString();
        x->shot(shotName(when));
    }

    QString shotName(const char* what) const {
        return QLatin1String(GetParam().name) + QLatin1Char('-') + QLatin1String(what);
    }

    // The bubble where the chooser now stands, once it has come to rest:
    // inside the window, below its title bar and menu bar, its tip just
    // above the middle of the document's icon.
    void expectBubbleInPlace(const char* where) {
        QRect window, frame, bar, icon;
        Patch bubble;
        const auto inPlace = [&] {
            window = x->geometry(m_chooser);
            frame = x->frameGeometry(m_chooser);
            bar = place("MainMenuBar");
            icon = place("Canvas1");
            // The program has seen where the window now is.
            if (bar.topLeft() != window.topLeft())
                return false;
            bubble = bubbleOn(x->screen(path("docs") + QStringLiteral("/screen.png")),
                              {icon, place("Canvas2")});
            const QRect titleBar(frame.left(), frame.top(), frame.width(),
                                 window.top() - frame.top());
            return bubble.area > 500 && window.contains(bubble.bounds) &&
                   !bubble.bounds.intersects(bar) && !bubble.bounds.intersects(titleBar) &&
                   icon.top() - bubble.tip.y() >= 1 && icon.top() - bubble.tip.y() <= 5 &&
                   bubble.tip.x() >= icon.left() + icon.width() / 4 &&
                   bubble.tip.x() <= icon.right() - icon.width() / 4;
        };
        EXPECT_TRUE(XDesktop::waitFor(inPlace, 30000))
            << where << ": window " << describe(window) << ", frame " << describe(frame)
            << ", menu bar " << describe(bar) << ", icon " << describe(icon) << ", bubble "
            << describe(bubble.bounds) << " with its tip at " << bubble.tip.x() << ","
            << bubble.tip.y();
        x->shot(shotName(where));
    }

    // Drags the window by its title bar to the top of the screen.
    void dragToTheTop() {
        const QRect window = x->geometry(m_chooser);
        const QRect frame = x->frameGeometry(m_chooser);
        const int title = window.top() - frame.top();
        const QPoint grip(window.center().x(), frame.top() + title / 2);
        x->xdotool({QStringLiteral("mousemove"), QStringLiteral("--sync"),
                    QString::number(grip.x()), QString::number(grip.y())});
        x->xdotool({QStringLiteral("mousedown"), QStringLiteral("1")});
        for (const int y : {grip.y() - 10, grip.y() / 2, title / 2})
            x->xdotool({QStringLiteral("mousemove"), QStringLiteral("--sync"),
                        QString::number(grip.x()), QString::number(qMax(y, 1))});
        x->xdotool({QStringLiteral("mouseup"), QStringLiteral("1")});
        EXPECT_TRUE(XDesktop::waitFor([&] { return x->frameGeometry(m_chooser).top() <= 1; }))
            << "the window was not dragged to the top: frame at "
            << describe(x->frameGeometry(m_chooser));
    }

    // A key opens a menu of the bar below its title: the File menu at the
    // bar's start, the Help menu further right.
    void expectMenuFromKey(const QString& key, bool first, const char* shot) {
        ASSERT_TRUE(x->waitForKeyboard(m_chooser)) << "the chooser did not get the keyboard";
        ASSERT_TRUE(XDesktop::waitFor([&] { return isControl(m_focus = focus()); }))
            << "no control of the chooser has the keyboard: " << m_focus.toStdString();
        const QRect bar = place("MainMenuBar");
        const QStringList before = x->windowsOf(m_program->processId());
        x->keys({key});
        QString menu;
        ASSERT_TRUE(XDesktop::waitFor([&] { return !(menu = openMenu(before)).isEmpty(); }))
            << key.toStdString() << " opened no menu";
        const QRect at = x->geometry(menu);
        // (A menu stays on the screen where the window does not.)
        const int barStart = qMax(bar.left(), 0);
        if (first) {
            EXPECT_LE(at.left(), barStart + 10)
                << key.toStdString() << ": menu at " << describe(at);
        } else {
            EXPECT_GT(at.left(), barStart + 60)
                << key.toStdString() << ": menu at " << describe(at);
        }
        EXPECT_LE(std::abs(at.top() - (bar.bottom() + 1)), 4) << describe(at);
        x->shot(shotName(shot));
        x->keys({QStringLiteral("Escape")});
        ASSERT_TRUE(XDesktop::waitFor([&] { return openMenu(before).isEmpty(); }));
        // One Escape gives the keyboard back to the control that had it.
        EXPECT_TRUE(XDesktop::waitFor([&] { return focus() == m_focus; }, 30000))
            << key.toStdString() << ", Escape: the keyboard is with " << focus().toStdString()
            << ", not with " << m_focus.toStdString();
    }

    // A control of the chooser that takes the keyboard.
    static bool isControl(const QString& name) {
        static const QStringList controls = {
            QStringLiteral("Listbox1"),     QStringLiteral("OpenButton"),
            QStringLiteral("CancelButton"), QStringLiteral("MoreButton"),
            QStringLiteral("QuitButton"),   QStringLiteral("CheckBox1"),
            QStringLiteral("CheckBox2"),    QStringLiteral("CheckBox3"),
            QStringLiteral("IgnoreButton")};
        return controls.contains(name);
    }

    std::unique_ptr<XDesktop> x;
    std::unique_ptr<QProcess> m_program;
    QString m_chooser;
    // The control that had the keyboard before a menu opened.
    QString m_focus;
};

TEST_P(WindowsAtTheirSizes, BubbleMenusAndSheet) {
    startChooser();
    waitForChooser();
    expectEveryControlOnScreen("first-shown");

    expectBubbleInPlace("default-place");
    dragToTheTop();
    expectBubbleInPlace("at-the-top");

    expectMenuFromKey(QStringLiteral("F10"), true, "file-menu");
    // Tab, after the menu, walks the chooser's controls, not the menu bar.
    x->keys({QStringLiteral("Tab")});
    EXPECT_TRUE(XDesktop::waitFor([&] { return focus() != m_focus && isControl(focus()); }))
        << "F10, Escape, Tab: the keyboard is with " << focus().toStdString();
    expectMenuFromKey(QStringLiteral("alt+h"), false, "help-menu");

    // The details sheet: every button of its bottom row on the screen.
    const QRect more = place("MoreButton");
    const QStringList before = x->windowsOf(m_program->processId());
    x->click(more.center());
    QString sheet;
    ASSERT_TRUE(XDesktop::waitFor([&] {
        for (const QString& window : x->windowsOf(m_program->processId()))
            if (!before.contains(window) && !place("PushButton1").isEmpty())
                sheet = window;
        return !sheet.isEmpty();
    })) << "the sheet did not open";
    const QRect screen(0, 0, GetParam().screenWidth, GetParam().screenHeight);
    QRect close, detect, frame;
    EXPECT_TRUE(XDesktop::waitFor(
        [&] {
            close = place("PushButton1");
            detect = place("DetectButton");
            frame = x->geometry(sheet);
            return screen.contains(frame) && frame.contains(close) && frame.contains(detect);
        },
        30000))
        << "sheet " << describe(frame) << ", Close " << describe(close) << ", Detect "
        << describe(detect);
    x->shot(shotName("sheet"));
    x->click(close.center());
    EXPECT_TRUE(XDesktop::waitFor([&] {
        return !x->windowsOf(m_program->processId()).contains(sheet);
    })) << "the sheet did not close";
    expectEveryControlOnScreen("after-sheet");
    EXPECT_TRUE(stillRunning(*m_program));
}

// A document of 2020 while 2021 runs: the chooser warns of the other
// version in its bubble. Quitting 2021 from the chooser takes the bubble
// away and the room it had: the document's icon is back under the menu bar.
TEST_P(WindowsAtTheirSizes, QuittingTheOtherVersion) {
    ASSERT_NE(bundles.start(il25), 0);
    startChooser(QStringLiteral("24.0.0"));
    waitForChooser();
    const auto iconBelowBar = [&] {
        return place("Canvas1").top() - place("MainMenuBar").bottom() - 1;
    };
    ASSERT_TRUE(XDesktop::waitFor([&] { return iconBelowBar() > grown(13); }))
        << "no room for the bubble: the icon is " << iconBelowBar() << " below the menu bar";
    expectEveryControlOnScreen("other-running");

    // A version may be quit where the document may open in it: a higher
    // one once that is allowed. The list's rows: 2020, 2021 (running), then
    // the pre-releases. Each click waits for the one before it to tell.
    ASSERT_TRUE(XDesktop::waitFor([&] {
        return place("MainMenuBar").topLeft() == x->geometry(m_chooser).topLeft();
    })) << "the program does not see its window where it is";
    x->click(place("CheckBox1").topLeft() + QPoint(8, place("CheckBox1").height() / 2));
    ASSERT_TRUE(XDesktop::waitFor([&] {
        return lastSaid(QStringLiteral("checked CheckBox1")) == "1";
    })) << "the option did not take the click";
    const QRect list = place("Listbox1");
    const int rowHeight = rows().second;
    x->click(QPoint(list.left() + list.width() / 3, list.top() + 2 + rowHeight + rowHeight / 2));
    ASSERT_TRUE(XDesktop::waitFor([&] {
        return lastSaid(QStringLiteral("enabled QuitButton")) == "1";
    })) << "2021 cannot be quit from the chooser";
    x->click(place("QuitButton").center());
    EXPECT_TRUE(XDesktop::waitFor([&] { return bundles.runningPids(il25).isEmpty(); }))
        << "2021 was not quit";
    EXPECT_TRUE(XDesktop::waitFor([&] { return iconBelowBar() == grown(13); }, 30000))
        << "an empty band is left: the icon is " << iconBelowBar() << " below the menu bar";
    expectEveryControlOnScreen("other-quit");
    EXPECT_TRUE(stillRunning(*m_program));
}

INSTANTIATE_TEST_SUITE_P(Looks, WindowsAtTheirSizes,
                         ::testing::Values(Look{"en_9pt_1280x800", 9, false, 1280, 800, false},
                                           Look{"en_11pt_1280x800", 11, false, 1280, 800, false},
                                           Look{"en_14pt_1280x800", 14, false, 1280, 800, false},
                                           Look{"ja_9pt_1280x800", 9, true, 1280, 800, false},
                                           Look{"ja_11pt_1280x800", 11, true, 1280, 800, false},
                                           Look{"ja_14pt_1280x800", 14, true, 1280, 800, false},
                                           Look{"en_9pt_1024x600", 9, false, 1024, 600, false},
                                           Look{"en_11pt_1024x600", 11, false, 1024, 600, false},
                                           Look{"en_14pt_1024x600", 14, false, 1024, 600, false},
                                           Look{"ja_9pt_1024x600", 9, true, 1024, 600, false},
                                           Look{"ja_11pt_1024x600", 11, true, 1024, 600, false},
                                           Look{"ja_14pt_1024x600", 14, true, 1024, 600, false},
                                           Look{"en_9pt_1366x768", 9, false, 1366, 768, false},
                                           Look{"en_11pt_1366x768", 11, false, 1366, 768, false},
                                           Look{"en_14pt_1366x768", 14, false, 1366, 768, false},
                                           Look{"ja_9pt_1366x768", 9, true, 1366, 768, false},
                                           Look{"ja_11pt_1366x768", 11, true, 1366, 768, false},
                                           Look{"ja_14pt_1366x768", 14, true, 1366, 768, false},
                                           Look{"ja_11pt_1024x600_dark", 11, true, 1024, 600, true},
                                           Look{"en_14pt_1280x800_dark", 14, false, 1280, 800,
                                                true}),
                         [](const auto& look) { return std::string(look.param.name); });

} // namespace
