/*
 * Turns the user's choice into the window's result. OpenFile reads the app pointer from the
 * selected row's column-0 tag, then either opens the document at once (the PhotoshopApp path) or
 * adds its path to the app's OpenFilePaths. It then closes the window as Accepted; a missing app
 * or any thrown error closes it as Rejected instead. When the chosen version is neither running
 * nor queued and another version runs, ShowAlertIMixed asks first, and ignoring the warning queues
 * the app in willBootAppClass.
 */
#include "windows/chooser/InfoWindow.h"

// Opening the document with the chosen version, or cancelling; the warning
// when another major version of Illustrator already runs.

#include <QPushButton>

#include <stdexcept>

#include "catalogue/IllustratorApp.h"
#include "catalogue/PhotoshopApp.h"
#include "catalogue/ShellPath.h"
#include "platform/Alerts.h"
#include "platform/AppHost.h"
#include "platform/Keyboard.h"
#include "platform/Shell.h"
#include "support/Globals.h"
#include "support/widgets/myListBox.h"
#include "texts/Localized.h"
#include "windows/chooser/InfoWindowSupport.h"

using InfoWindowSupport::nativePathOf;
using InfoWindowSupport::sameText;

void InfoWindow::OpenButton_Pressed() {
    OpenFile(m_Listbox1->selectedRowIndex());
}

// A double press opens only while the command key is held. Even then it opens only an openable
// row, unless the option key is also held, which opens a greyed row too.
void InfoWindow::Listbox1_DoublePressed() {
    if (!Keyboard::instance().commandKey())
        return;
    const int row = m_Listbox1->selectedRowIndex();
    if (row == -1)
        return;
    if (m_OpenButton->isEnabled() || Keyboard::instance().optionKey())
        OpenFile(row);
}

// Clears the selection, then closes the window as Rejected.
void InfoWindow::CancelButton_Pressed() {
    m_Listbox1->setSelectedRowIndex(-1);
    closeWindow(QDialog::Rejected);
}

// Row -1 means nothing was chosen: the window closes as Rejected.
void InfoWindow::OpenFile(int row) {
    if (row == -1) {
        closeWindow(QDialog::Rejected);
        return;
    }
    try {
        const FileClass& fc = *theFileClass;
        // A document of another kind whose AppName is not Photoshop opens nothing, yet the window
        // still closes as Accepted.
        if (!fc.IsIllustratorFile) {
            if (sameText(fc.AppName, QStringLiteral("Photoshop"))) {
                const auto ps = m_Listbox1->cellTagAt(row, 0).value<PhotoshopApp::AppClassPtr>();
                if (!ps)
                    throw std::runtime_error("row without an application");
                Shell::Result result;
                // A failed open is reported together with the Shell result; the window still
                // closes as Accepted afterwards.
                if (!PhotoshopApp::OpenWith(ps->appPackege, ShellPath(nativePathOf(fc.File)),
                                            &result))
                    IllustratorApp::ReportLaunchFailure(PhotoshopApp::VersionLabel(ps),
                                                        ps->appPackege, 1, result);
            }
            closeWindow(QDialog::Accepted);
            return;
        }

        const auto app = m_Listbox1->cellTagAt(row, 0).value<IllustratorApp::AppClassPtr>();
        // An empty package path or document path counts as a broken row and goes to the catch
        // below.
        if (!app || app->appPackege.filePath().isEmpty() || fc.File.filePath().isEmpty())
            throw std::runtime_error("row without an application");

        if (!IllustratorApp::IsAppBooted(app->appPackege) &&
            IllustratorApp::isOtherVerAppBooted(app->version) &&
            !IllustratorApp::IsWillBootApp(app->appPackege)) {
            // The attached window is closed before the alert; ShowAlertIMixed runs it again once
            // the alert is answered.
            closeAttachedWindow();
            if (ShowAlertIMixed()) {
                // "Not Boot" leaves the window open; "Quit Tavi Ai" asked the
                // program to quit, so nothing is queued and the window goes.
                if (m_quitRequested)
                    closeWindow(QDialog::Rejected);
                return;
            }
            // Once queued, the app passes IsWillBootApp, so a later choice of the same version in
            // this run skips the warning.
            IllustratorApp::willBootAppClass.append(app);
        }

        // Nothing here launches the app: only the document's native path is queued and a log line
        // is written.
        app->OpenFilePaths.append(ShellPath(nativePathOf(fc.File)));
        IllustratorApp::AppendLogText(theFileClass, app);
        closeWindow(QDialog::Accepted);
    } catch (...) {
        closeWindow(QDialog::Rejected);
    }
}

// Returns true when the document must not be queued, which covers the action answer and the quit
// answer. It returns false only for the alternate answer, which ignores the warning.
bool InfoWindow::ShowAlertIMixed() {
    MessageDialogSpec spec;
    spec.icon = MessageDialogSpec::Caution;
    spec.message = Localized::kCapMoreInDesignAreBooted();
    spec.explanation = Localized::kCapRecommendNotOpenNow();
    spec.actionCaption = Localized::kNotBoot();
    spec.actionVisible = true;
    spec.cancelCaption = Localized::kQuitTavi();
    spec.cancelVisible = true;
    spec.alternateCaption = Localized::kCapIgnoreWarning();
    spec.alternateVisible = true;
    spec.parent = this;

    // Brings the program to the front so the caution dialog is seen; whatever the answer, the
    // attached window is run again afterwards.
    AppHost::instance().setFrontmost();
    const DialogButton answer = Alerts::instance().showDialog(spec);
    runAttachedWindow();

    switch (answer) {
    case DialogButton::Action:
        return true;
    case DialogButton::Alternate:
        return false;
    case DialogButton::Cancel:
        break;
    }
    // "Quit Tavi Ai": the program ends here. Should the quit request come
    // back (it is only a request), the document is not queued either.
    m_quitRequested = true;
    Globals::AppQuit();
    return true;
}
