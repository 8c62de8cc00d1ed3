/*
 * Tests QtAlerts by answering each real modal message box from a zero-delay timer that runs inside
 * the box's own event loop. answerNextBox must be called before showDialog or messageBox, since
 * those calls block until a button is clicked. Its callback copies what the box shows into a Seen
 * on the test's stack and clicks a button, which ends the box and returns the answer. Seen stays
 * valid throughout because the blocking call keeps the test frame alive until the click.
 */
#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>

#include "mock/Fakes.h"
#include "mock/QtPrinters.h"
#include "platform/qt/QtAlerts.h"
#include "shell/Startup.h"
#include "support/Globals.h"
#include "texts/Localized.h"
#include "texts/Texts.h"

namespace {

// What a test saw of the message box that came up.
struct Seen {
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QString text, informative;
    // The two flags below are ORed over every visible button, so one standard button or one button
    // with an icon sets each for the whole box.
    QStringList buttons; // visible ones, in the order they were added
    Qt::WindowModality modality = Qt::NonModal;
    QWidget* parent = nullptr;
    QString details;
    // A standard button may carry the style's icon; the program's own never do.
    bool standardButton = false;
    bool buttonIcon = false;
};

// Waits for the next modal message box, notes what it shows and presses the
// button with the given caption (or the default button).
void answerNextBox(Seen* seen, const QString& press = QString()) {
    // The lambda captures by value, so the pointer and the press caption outlive this call; the
    // timer fires once the blocking exec starts spinning events.
    QTimer::singleShot(0, [=] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box) {
            // The timer can fire before the box is active, so the check is queued again; it keeps
            // retrying until some modal message box shows up.
            answerNextBox(seen, press);
            return;
        }
        seen->icon = box->icon();
        seen->text = box->text();
        seen->informative = box->informativeText();
        seen->modality = box->windowModality();
        seen->parent = box->parentWidget();
        seen->details = box->detailedText();
        // Without a matching caption, the default button is pressed, else the first one; value(0)
        // gives nullptr on an empty list.
        QAbstractButton* target =
            box->defaultButton() ? box->defaultButton() : box->buttons().value(0);
        for (QAbstractButton* button : box->buttons()) {
            // Buttons the spec hides (cancel, alternate) are skipped, so seen.buttons lists only
            // what a user could press.
            if (button->isVisibleTo(box)) {
                // Removing '&' drops mnemonic markers, so "&OK" is recorded and matched as "OK".
                seen->buttons.append(button->text().remove('&'));
                seen->standardButton =
                    seen->standardButton || box->standardButton(button) != QMessageBox::NoButton;
                seen->buttonIcon = seen->buttonIcon || !button->icon().isNull();
            }
            if (!press.isEmpty() && button->text().remove('&') == press)
                target = button;
        }
        // The click closes the box, which ends exec and lets the waiting showDialog or messageBox
        // return.
        target->click();
    });
}

// The icon number maps to a QMessageBox icon, and the caption pressed decides the answer; for
// example, Stop with both extra buttons shown, pressing "Other", yields Critical and
// DialogButton::Alternate.
TEST(QtAlerts, DialogShowsItsIconTextsAndVisibleButtons) {
    const struct {
        int icon;
        QMessageBox::Icon shown;
        bool cancel, alternate;
        const char* press;
        DialogButton answer;
    } cases[] = {
        {MessageDialogSpec::Note, QMessageBox::Information, false, false, "Go",
         DialogButton::Action},
        {MessageDialogSpec::Caution, QMessageBox::Warning, true, false, "Stop it",
         DialogButton::Cancel},
        {MessageDialogSpec::Stop, QMessageBox::Critical, true, true, "Other",
         DialogButton::Alternate},
        {MessageDialogSpec::Caution, QMessageBox::Warning, true, true, "Go", DialogButton::Action},
    };
    QtAlerts alerts;
    // One QtAlerts serves every case, so nothing from one dialog may leak into the next.
    for (const auto& c : cases) {
        MessageDialogSpec spec;
        spec.icon = c.icon;
        spec.message = "Message";
        spec.explanation = "Explanation";
        spec.actionCaption = "Go";
        spec.cancelCaption = "Stop it";
        spec.cancelVisible = c.cancel;
        spec.alternateCaption = "Other";
        spec.alternateVisible = c.alternate;
        Seen seen;
        answerNextBox(&seen, QString::fromLatin1(c.press));
        EXPECT_EQ(alerts.showDialog(spec), c.answer) << c.press;
        EXPECT_EQ(seen.icon, c.shown);
        EXPECT_EQ(seen.text, "Message");
        EXPECT_EQ(seen.informative, "Explanation");
        QStringList expected{"Go"};
        if (c.alternate)
            expected << "Other";
        if (c.cancel)
            expected << "Stop it";
        // Both lists are sorted, which compares them as sets; the test does not fix the order in
        // which the box lays out its buttons.
        QStringList buttons = seen.buttons;
        buttons.sort();
        expected.sort();
        EXPECT_EQ(buttons, expected);
    }
}

// Without spec.parent, the box has no parent and blocks the whole application; with one, it is a
// child of that window and blocks only it.
TEST(QtAlerts, ModalToItsWindowOrToTheApplication) {
    QtAlerts alerts;
    QWidget window;
    window.show();
    MessageDialogSpec spec;
    Seen seen;
    answerNextBox(&seen);
    // An untouched spec still brings up a box; answerNextBox presses its default button.
    alerts.showDialog(spec);
    EXPECT_EQ(seen.modality, Qt::ApplicationModal);
    EXPECT_EQ(seen.parent, nullptr);

    spec.parent = &window;
    Seen within;
    answerNextBox(&within);
    alerts.showDialog(spec);
    EXPECT_EQ(within.modality, Qt::WindowModal);
    EXPECT_EQ(within.parent, &window);
}

// messageBox takes one text and gives one OK button, built as the program's own button rather than
// a QMessageBox standard one.
TEST(QtAlerts, MessageBoxHasItsTextAndOneButton) {
    QtAlerts alerts;
    Seen seen;
    answerNextBox(&seen);
    alerts.messageBox("Error 6: A JSONException has occurred.");
    EXPECT_EQ(seen.text, "Error 6: A JSONException has occurred.");
    EXPECT_EQ(seen.buttons, QStringList{QStringLiteral("OK")});
    EXPECT_FALSE(seen.standardButton) << "the same OK button as every other alert";
    EXPECT_FALSE(seen.buttonIcon);
}

// Details go to QMessageBox's detailed text, which the box keeps behind its own toggle button,
// while the explanation stays the informative text.
TEST(QtAlerts, DetailsWaitBehindShowDetails) {
    QtAlerts alerts;
    MessageDialogSpec spec;
    spec.message =
        QStringLiteral("Illustrator 2020 (24.0.0) could not be launched with 1 document.");
    spec.explanation = QStringLiteral("The launch command ended with status 1.");
    spec.details = QStringLiteral("open: /Applications/Adobe Illustrator 2020/x.app: no such file");
    Seen seen;
    answerNextBox(&seen);
    alerts.showDialog(spec);
    EXPECT_EQ(seen.informative, spec.explanation);
    EXPECT_EQ(seen.details, spec.details);
    EXPECT_FALSE(seen.standardButton);
    EXPECT_FALSE(seen.buttonIcon);

    // With details empty, detailedText stays empty, so the box offers no toggle.
    spec.details.clear();
    Seen plain;
    answerNextBox(&plain);
    alerts.showDialog(spec);
    EXPECT_TRUE(plain.details.isEmpty()) << "no Show Details without details";
}

// The button that shows and hides the details speaks the alert's language,
// before and after it is pressed, as the rest of the alert does.
TEST(QtAlerts, TheDetailsButtonSpeaksTheUsersLanguage) {
    // Each locale pairs the toggle's caption before a click with its caption after; the
    // non-English captions are given as UTF-16 escapes.
    const struct {
        QLocale locale;
        const char16_t* show;
        const char16_t* hide;
    } cases[] = {
        {QLocale(QLocale::English, QLocale::UnitedStates), u"Show Details...", u"Hide Details..."},
        {QLocale(QLocale::Japanese, QLocale::Japan), u"\u8A73\u7D30\u3092\u8868\u793A...",
         u"\u8A73\u7D30\u3092\u96A0\u3059..."},
    };
    QtAlerts alerts;
    for (const auto& c : cases) {
        // The translator goes in before the spec's text is built, so the message and the toggle
        // both come out in that locale; it is removed after the loop so later tests see
        // untranslated texts.
        Texts::installTranslator(c.locale);
        MessageDialogSpec spec;
        spec.message = Localized::kAlert_LaunchFailedOne().arg(QStringLiteral("Illustrator"), "1");
        spec.details = QStringLiteral("open: no such file");
        QString before, after;
        // Captured by reference: showDialog blocks until accept, so before and after are still
        // alive when the callback writes them.
        QTimer::singleShot(0, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            ASSERT_NE(box, nullptr);
            QPushButton* details = nullptr;
            // Every button caption is gathered, '|'-separated, for the failure message; the toggle
            // is found by its expected caption.
            for (QPushButton* button : box->findChildren<QPushButton*>()) {
                if (button->text() == QString::fromUtf16(c.show))
                    details = button;
                before += button->text() + u'|';
            }
            if (details) {
                // Clicking toggles the details open, which swaps the caption to its hide form.
                details->click();
                after = details->text();
            }
            // Accepting closes the box whether or not the toggle was found, so a missing toggle
            // fails the expectations below.
            box->accept();
        });
        alerts.showDialog(spec);
        EXPECT_TRUE(before.contains(QString::fromUtf16(c.show))) << before.toStdString();
        EXPECT_EQ(after, QString::fromUtf16(c.hide));
    }
    Texts::removeTranslator();
}

// Alerts name documents and applications, whose names come from outside: a
// name that looks like markup is shown as it is, never read as markup (which
// could change what the name looks like, or load an image it names).
TEST(QtAlerts, TextsAreShownAsTextNeverAsMarkup) {
    const QString name = QStringLiteral("The document \u201C<img src=p><b>x\\xFF.ai\u201D");
    QtAlerts alerts;
    // The same hostile name goes through messageBox first, then through showDialog as both message
    // and explanation.
    for (const bool dialog : {false, true}) {
        QStringList shown;
        QTimer::singleShot(0, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            ASSERT_NE(box, nullptr);
            // Labels with a pixmap (the icon) or with no text are skipped; any label not in
            // PlainText format gets a "markup: " prefix, so the comparison fails and shows which
            // label it was.
            for (const QLabel* label : box->findChildren<QLabel*>()) {
                if (!label->text().isEmpty() && label->pixmap().isNull())
                    shown.append(label->textFormat() == Qt::PlainText
                                     ? label->text()
                                     : QStringLiteral("markup: ") + label->text());
            }
            box->buttons().value(0)->click();
        });
        if (dialog) {
            MessageDialogSpec spec;
            spec.message = name;
            // A leading "<i>" checks the informative text as well as the main text.
            spec.explanation = QStringLiteral("<i>") + name;
            spec.actionCaption = QStringLiteral("OK");
            alerts.showDialog(spec);
            EXPECT_EQ(shown, (QStringList{name, QStringLiteral("<i>") + name}));
        } else {
            alerts.messageBox(name);
            EXPECT_EQ(shown, QStringList{name});
        }
    }
}

// Goes through the global entry point: installing desktop services makes Alerts::instance a
// QtAlerts, and the FakeAppHost counts the one request to bring the app to the front before the
// caution box shows with only OK.
TEST(ShowAlertModalOK, ARealCautionAlertWithOnlyOK) {
    Startup::installDesktopServices();
    FakeAppHost host;
    // The override lasts until the end of the test and then restores the previous host.
    AppHost::ScopedOverride useHost(&host);
    Seen seen;
    answerNextBox(&seen);
    Globals::ShowAlertModalOK("Unable to import .ai icon.",
                              "Please put Tavi Ai.app somewhere writeable.");
    EXPECT_EQ(seen.icon, QMessageBox::Warning);
    EXPECT_EQ(seen.buttons, QStringList{"OK"});
    EXPECT_EQ(seen.text, "Unable to import .ai icon.");
    EXPECT_EQ(host.frontmostRequests, 1);
    EXPECT_NE(dynamic_cast<QtAlerts*>(&Alerts::instance()), nullptr);
}

} // namespace
