/*
 * Reads the document again and opens the details sheet. IgnoreButton_Pressed replaces theFileClass
 * with a fresh record and refills the window from it, while MoreButton_Pressed shows a sheet built
 * from the current record.
 */
#include "windows/chooser/InfoWindow.h"

// The document itself: reading it again without the time limit, and the
// details sheet with what was read from it.

#include <QLabel>

#include "catalogue/IllustratorApp.h"
#include "inspection/FileInfo.h"
#include "inspection/ProblemVersions.h"
#include "settings/Preferences.h"
#include "support/MyGlobal.h"
#include "texts/Localized.h"
#include "texts/LocalizedMI.h"
#include "windows/details/MoreInfoSheet.h"

void InfoWindow::IgnoreButton_Pressed() {
    const FileClassPtr fresh = FileInfo::GetInfoMinimum(theFileClass->File, false);
    if (!fresh)
        return; // the document is gone: keep showing what was read before
    // A fresh Illustrator record with a detected version that is not a problem version is opened
    // with the matching application; otherwise only the mode that picks the bubble's warning is
    // set.
    if (fresh->IsIllustratorFile && !fresh->Determine_Created.isEmpty()) {
        if (!IsProblemVersion(fresh->Determine_Created))
            IllustratorApp::openWithSameApp(fresh, true);
    } else if (fresh->IsIllustratorFile) {
        fresh->InfoWindowMode = kModeVersionNotDetected;
    } else {
        fresh->InfoWindowMode = kModeNotIllustratorFile;
    }
    // The record is replaced before SetView(true), so the refill reads the fresh record and the
    // mode set above.
    theFileClass = fresh;
    SetView(true);
}

void InfoWindow::MoreButton_Pressed() {
    // Removing the bubble leaves its room open, and the sheet covers that room.
    closeAttachedWindow();
    update();

    auto* sheet = new MoreInfoSheet(this);
    sheet->iw = this;
    sheet->fc = theFileClass;
    sheet->myItem = theFileClass->File;
    sheet->LabelFileSize()->setText(
        LocalizedMI::kLabel_FileSize() +
        MyGlobal::GetSizeString(static_cast<double>(theFileClass->File.size())));
    // A saved width below the sheet's minimum is raised in the preferences themselves, so the
    // stored value stays at least the minimum.
    if (Preferences::pMoreInfoSheetWidth < MoreInfoSheet::kMinimumWidth)
        Preferences::pMoreInfoSheetWidth = MoreInfoSheet::kMinimumWidth;
    sheet->setSheetWidth(Preferences::pMoreInfoSheetWidth);
    sheet->ResetDisplay();
    sheet->DisplayInfo(theFileClass);
    sheet->Label1()->setText(theFileClass->time_TotalSeconds + QLatin1Char(' ') +
                             Localized::kSeconds());
    sheet->installEventFilter(this);
    sheet->ShowWithin(this);
}
