/*
 * Handles the Quit button. For IsIllustratorFile documents it either cancels a queued launch, when
 * the button reads kCancelBoot, or asks the selected version to quit; for other documents it quits
 * the selected PhotoshopApp. QuitApp sends a quit AppleScript for the package path and shows the
 * progress wheel. It then polls the running state until the app has ended or about five seconds
 * have passed, and rebuilds the list when the app is gone.
 */
#include "windows/chooser/InfoWindow.h"

// Quitting the running version of the selected row, and cancelling a
// launch the user chose earlier in this run.

#include <QPushButton>

#include "catalogue/IllustratorApp.h"
#include "catalogue/PhotoshopApp.h"
#include "platform/AppHost.h"
#include "platform/Clock.h"
#include "platform/Scripts.h"
#include "platform/Shell.h"
#include "support/Globals.h"
#include "support/widgets/ProgressWheel.h"
#include "support/widgets/myListBox.h"
#include "texts/Localized.h"
#include "texts/LocalizedMenu.h"
#include "windows/chooser/InfoWindowSupport.h"

using InfoWindowSupport::exists;
using InfoWindowSupport::nativePathOf;
using InfoWindowSupport::sameText;

namespace {

// Waiting for a version to quit: about five seconds in ticks of 1/60 s,
// testing its running state every half second.
constexpr qint64 kQuitWaitTicks = 300;
// 300 ticks at 60 per second make 5 s, so at 0.5 s per poll about ten checks fit.
constexpr double kQuitPollSeconds = 0.5;

} // namespace

// Backslashes are doubled before quotes are escaped. Done the other way round, the backslash added
// before a quote would itself be doubled: a"b would become a\\"b, and the quote would end the
// literal.
QString InfoWindow::QuitScriptSource(const QString& nativePath) {
    // The path is an AppleScript string literal: a quote or a backslash in
    // a folder name is escaped, so it can never end the literal.
    QString literal = nativePath;
    literal.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
    literal.replace(QLatin1Char('"'), QStringLiteral("\\\""));
    QString source = QStringLiteral("quit application (POSIX path of \"XXX\")");
    // The placeholder is found in the fixed template before the path goes in, so a path that
    // contains XXX cannot be mistaken for it.
    source.replace(source.indexOf(QStringLiteral("XXX")), 3, literal);
    return source;
}

void InfoWindow::QuitButton_Pressed() {
    if (theFileClass->IsIllustratorFile) {
        const int row = m_Listbox1->selectedRowIndex();
        const auto app = m_Listbox1->cellTagAt(row, 0).value<IllustratorApp::AppClassPtr>();
        // The button's own text tells a queued launch from a running app, and ListRowSelectedRun
        // sets it to kCancelBoot for WillBoot rows. After the queue entry is removed, the list is
        // rebuilt so the row loses its WillBoot state.
        if (sameText(m_QuitButton->text(), Localized::kCancelBoot())) {
            if (app)
                IllustratorApp::RemoveWillBootApp(app->appPackege);
            setListAppALLIllustrator(theFileClass->Determine_Created);
            return;
        }
        QuitAppStartAi();
    } else {
        QuitAppStartPs();
    }
}

void InfoWindow::QuitAppStartAi() {
    const int row = m_Listbox1->selectedRowIndex();
    if (row == -1)
        return;
    const auto app = m_Listbox1->cellTagAt(row, 0).value<IllustratorApp::AppClassPtr>();
    // A package that has vanished only triggers a refresh of the list.
    if (!app || !exists(app->appPackege)) {
        setListAppALLIllustrator(theFileClass->Determine_Created);
        return;
    }
    // false means the app still ran when the wait ended, so the user is told to quit it by hand.
    if (!QuitApp(app->appPackege))
        ShowAlertQuit(Localized::kMassage_5seconds(), Localized::kMassage_Manually_quit(), nullptr);
}

void InfoWindow::QuitAppStartPs() {
    const int row = m_Listbox1->selectedRowIndex();
    if (row == -1)
        return;
    const auto app = m_Listbox1->cellTagAt(row, 0).value<PhotoshopApp::AppClassPtr>();
    if (!app || !exists(app->appPackege)) {
        setListAppALLPhotoshop();
        return;
    }
    // The result of QuitApp is not checked here: the list is rebuilt either way.
    QuitApp(app->appPackege);
    setListAppALLPhotoshop();
}

// Returns true when nothing is left to wait for: a missing package, an app that was not running, a
// failed script, or a quit seen in time. It returns false only when the wait runs out.
bool InfoWindow::QuitApp(const QFileInfo& app) {
    if (!exists(app))
        return true;

    const FileClass& fc = *theFileClass;
    const bool isPhotoshop =
        !fc.IsIllustratorFile && sameText(fc.AppName, QStringLiteral("Photoshop"));
    if (fc.IsIllustratorFile) {
        if (!IllustratorApp::IsAppBooted(app)) {
            setListAppALLIllustrator(fc.Determine_Created);
            return true;
        }
    } else if (isPhotoshop) {
        if (!PhotoshopApp::IsAppBooted(app)) {
            setListAppALLPhotoshop();
            return true;
        }
    }

    m_ProgressWheel1->show();
    // repaint paints the wheel at once, before the script and the wait begin.
    repaint();

    const Scripts::Result result =
        Scripts::instance().runSource(QuitScriptSource(nativePathOf(app)));
    if (result.ok) {
        Clock& clock = Clock::instance();
        const qint64 start = clock.ticks();
        // Each round first checks the 300-tick limit, then waits half a second and tests whether
        // the app still runs.
        for (;;) {
            if (clock.ticks() - start > kQuitWaitTicks) {
                m_ProgressWheel1->hide();
                // On timeout the wheel is hidden but the list is left as it was.
                return false;
            }
            clock.delay(kQuitPollSeconds);
            if (!IllustratorApp::IsAppBooted(app))
                break;
        }
    }

    m_ProgressWheel1->hide();
    repaint();

    if (fc.IsIllustratorFile) {
        setListAppALLIllustrator(fc.Determine_Created);
        // If the window was warning that another version runs, and no version other than the
        // created one runs now, the warning mode is dropped and the attached window and bubble
        // space are refitted.
        if (theFileClass->InfoWindowMode == kModeOtherVersionRunning &&
            !IllustratorApp::isOtherVerAppBooted(theFileClass->Determine_Created)) {
            theFileClass->InfoWindowMode = kModeNoWarning;
            closeAttachedWindow();
            fitBubbleRoom();
        }
    } else if (isPhotoshop) {
        setListAppALLPhotoshop();
    }
    AppHost::instance().setFrontmost();
    return true;
}

void InfoWindow::ShowAlertQuit(const QString& message, const QString& explanation,
                               QObject* parent) {
    Globals::ShowAlertQuit(message, explanation, LocalizedMenu::kQuit(), parent);
}

// Waits by running an osascript delay through the shell. The seconds are written with one decimal,
// so 1.26 becomes 1.3 and 0.04 becomes 0.0, which means no wait.
void InfoWindow::DelayAS(double seconds) {
    Shell::instance().run(QStringLiteral("osascript -e 'delay ") +
                          QString::number(seconds, 'f', 1) + QLatin1Char('\''));
}
