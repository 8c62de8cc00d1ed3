// The keyboard walks the chooser's controls in the order they were created:
// Tab leaves the version list at once (it does not walk its cells, so the
// selection, and with it what Return opens, stays), and reaches every
// enabled button and check box.

#include <QApplication>
#include <QTest>

#include "ChooserFixture.h"

namespace {

class TabOrderTest : public ChooserFixture {
protected:
    // The names of the controls the focus visits, starting from the list,
    // pressing the key until the focus is back on the list (at most 20
    // presses).
    QStringList walk(Qt::Key key) {
        window->show();
        window->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(window.get()));
        list().setFocus(Qt::OtherFocusReason);
        QStringList names;
        for (int i = 0; i < 20; ++i) {
            QWidget* focus = QApplication::focusWidget();
            EXPECT_NE(focus, nullptr);
            if (!focus)
                break;
            names.append(focus->objectName());
            QTest::keyClick(focus, key);
            if (QApplication::focusWidget() == window->Listbox1())
                break;
        }
        return names;
    }
};

TEST_F(TabOrderTest, TabLeavesTheListAndVisitsEveryEnabledControl) {
    auto app = addIllustrator(QStringLiteral("Adobe Illustrator 2020"), QStringLiteral("24.0.0"));
    addIllustrator(QStringLiteral("Adobe Illustrator 2021"), QStringLiteral("25.2.0"));
    setRunning(app->appPackege);
    Preferences::pAllowOpeningInHigherVersion = false;
    FileClassPtr fc = document(QStringLiteral("a.ai"), QStringLiteral("25.2.0"));
    fc->IsTimeOut = true; // shows "Detect without Time Limit"
    open(fc);
    ASSERT_EQ(list().selectedRowIndex(), 1);

    const QStringList forward = walk(Qt::Key_Tab);
    // The Quit button is off: the selected version does not run.
    EXPECT_EQ(forward, QStringList({"Listbox1", "OpenButton", "CancelButton", "MoreButton",
                                    "CheckBox1", "CheckBox2", "CheckBox3", "IgnoreButton"}));
    EXPECT_EQ(list().selectedRowIndex(), 1) << "Tab must not change the selected row";

    const QStringList backward = walk(Qt::Key_Backtab);
    EXPECT_EQ(backward, QStringList({"Listbox1", "IgnoreButton", "CheckBox3", "CheckBox2",
                                     "CheckBox1", "MoreButton", "CancelButton", "OpenButton"}));
    EXPECT_EQ(list().selectedRowIndex(), 1);
}

TEST_F(TabOrderTest, QuitButtonTakesItsTurnWhenEnabled) {
    auto app = addIllustrator(QStringLiteral("Adobe Illustrator 2021"), QStringLiteral("25.2.0"));
    setRunning(app->appPackege);
    open(document(QStringLiteral("a.ai"), QStringLiteral("25.2.0")));
    ASSERT_TRUE(window->QuitButton()->isEnabled());

    EXPECT_EQ(walk(Qt::Key_Tab),
              QStringList({"Listbox1", "OpenButton", "CancelButton", "MoreButton", "QuitButton",
                           "CheckBox1", "CheckBox2", "CheckBox3"}));
}

TEST_F(TabOrderTest, ReturnAfterTabbingOpensTheSelectedVersion) {
    auto chosen =
        addIllustrator(QStringLiteral("Adobe Illustrator 2021"), QStringLiteral("25.2.0"));
    addIllustrator(QStringLiteral("Adobe Illustrator 2021 (25.4)"), QStringLiteral("25.4.0"));
    open(document(QStringLiteral("a.ai"), QStringLiteral("25.2.0")));
    window->show();
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    list().setFocus(Qt::OtherFocusReason);

    for (int i = 0; i < 3; ++i)
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    // Return presses the default button wherever the focus is.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_EQ(chosen->OpenFilePaths.size(), 1);
    EXPECT_EQ(closed, 1);
}

} // namespace
