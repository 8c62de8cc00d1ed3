// The details sheet's display: the record's evidence in the list, the
// version labels, the decisive rows, and re-reading the document.
#include "windows/details/MoreInfoSheet.h"

#include <QLabel>
#include <QPainter>
#include <QTimer>

#include "inspection/FileInfo.h"
#include "settings/Preferences.h"
#include "support/MyGlobal.h"
#include "support/widgets/myListBox.h"
#include "texts/Localized.h"
#include "texts/LocalizedMI.h"
#include "windows/details/SheetFonts.h"

namespace {

constexpr int kRowCount = 8;
const QColor kDowngradedColour(0xFF, 0x00, 0x00);
// The decisive rows keep their pale rose in both appearances; their text is
// drawn dark on it, as the light list's rows are, so that it stays readable
// where the dark appearance's light text would vanish.
const QColor kHighlightColour(0xF4, 0xD9, 0xDA);
const QColor kHighlightTextColour(0x00, 0x00, 0x00);

// The grey of a version that was not detected: the layout's grey on a light
// window, the same distance from the text colour on a dark one.
QColor hintColour(const QWidget* widget) {
    return myListBox::IsDarkAppearance(widget) ? QColor(0x93, 0x93, 0x93)
                                               : QColor(0x6C, 0x6C, 0x6C);
}

void setTextColour(QLabel* label, const QColor& colour) {
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, colour);
    label->setPalette(palette);
}

// The standard text colour is the window's own, so that a label follows the
// light or dark appearance (and a change of it) like every other control.
void setPlainTextColour(QLabel* label) {
    label->setPalette(QPalette());
}

QString versionText(const FileClass& f, const QString& version) {
    return f.AppName + QLatin1Char(' ') + FileInfo::VersionName(version) + QStringLiteral(" (") +
           version + QLatin1Char(')');
}

} // namespace

void MoreInfoSheet::ResetDisplay() {
    myListBox* list = Listbox1();
    for (int row = 0; row < kRowCount; ++row)
        list->setCellTextAt(row, 1, QString());
    for (int row = 0; row < kRowCount; ++row)
        list->setCellTextAt(row, 2, QString());
    list->setSelectedRowIndex(-1);
    Label1()->clear();
    LabelCreated()->clear();
    LabelSaved()->clear();
    list->viewport()->update();
    setPlainTextColour(LabelCreated());
    setPlainTextColour(LabelSaved());
    ProgressWheel1()->setVisible(true);
    update();
}

void MoreInfoSheet::DisplayInfo(const FileClassPtr& f) {
    QLabel* created = LabelCreated();
    QLabel* saved = LabelSaved();
    setPlainTextColour(created);
    created->setFont(SheetFonts::ofSize(this, grown(17)));
    setPlainTextColour(saved);
    saved->setFont(SheetFonts::ofSize(this, grown(14)));

    if (!f) {
        LabelFileSize()->clear();
    } else {
        myListBox* list = Listbox1();
        const QString values[kRowCount] = {f->File.fileName(),
                                           f->FinderInfo_Creator,
                                           f->FinderInfo_FileType,
                                           f->XMP_CreatorTool,
                                           f->Kind,
                                           f->Creator1,
                                           f->AI8_CreatorVersion,
                                           f->Creator2};
        for (int row = 0; row < kRowCount; ++row)
            list->setCellTextAt(row, 1, values[row]);

        const auto giveHintLook = [this](QLabel* label) {
            setTextColour(label, hintColour(this));
            label->setFont(SheetFonts::ofSize(this, grown(13)));
        };
        if (!f->IsIllustratorFile) {
            if (f->AppName.compare(QStringLiteral("Photoshop"), Qt::CaseInsensitive) == 0)
                created->setText(QStringLiteral("Photoshop"));
        } else {
            if (f->Determine_Created.isEmpty()) {
                created->setText(LocalizedMI::kLabel_Refer_to_the_List());
                giveHintLook(created);
            } else {
                created->setText(versionText(*f, f->Determine_Created));
            }
            if (f->Determine_Saved.isEmpty()) {
                saved->setText(LocalizedMI::kLabel_Refer_to_the_List());
                giveHintLook(saved);
                if (f->Kind.compare(QStringLiteral("EPS"), Qt::CaseInsensitive) == 0 &&
                    Preferences::pIsNotDetectEPSCompatibleVer)
                    saved->setText(Localized::Turn_off_EPS_compatible_version_detection());
            } else {
                saved->setText(versionText(*f, f->Determine_Saved));
            }
        }
        if (f->IsSavedLowerVersion)
            setTextColour(saved, kDowngradedColour);
    }

    Listbox1()->redrawAllCells();
    ProgressWheel1()->setVisible(false);
    update();
}

void MoreInfoSheet::prepareReRead() {
    LabelFileSize()->setText(
        LocalizedMI::kLabel_FileSize() +
        MyGlobal::GetSizeString(static_cast<double>(QFileInfo(myItem.filePath()).size())));
    ResetDisplay();
}

void MoreInfoSheet::DetectButton_Pressed() {
    if (myItem.filePath().isEmpty())
        return;
    prepareReRead();
    if (Preferences::pUseTimeLimit)
        Timer1()->start();
    else
        Timer2()->start();
}

void MoreInfoSheet::IgnoreButton_Pressed() {
    if (myItem.filePath().isEmpty())
        return;
    prepareReRead();
    Timer2()->start();
}

void MoreInfoSheet::Timer1_Action() {
    reRead(true);
}

void MoreInfoSheet::Timer2_Action() {
    reRead(false);
}

void MoreInfoSheet::reRead(bool useTimeLimit) {
    // The chooser window keeps its own record until the sheet is closed. A
    // document that can no longer be read is shown as no record rather than
    // letting the error escape from the timer into the event loop.
    try {
        fc = FileInfo::GetInfoMinimum(QFileInfo(myItem.filePath()), useTimeLimit);
    } catch (const InspectionError&) {
        fc.reset();
    }
    DisplayInfo(fc);
    if (!fc)
        return; // the document is gone: the no-record state stays, without timings
    myListBox* list = Listbox1();
    list->setCellTextAt(3, 2, fc->time_XMP_CreatorTool);
    list->setCellTextAt(5, 2, fc->time_Creator1);
    list->setCellTextAt(6, 2, fc->time_AI8_CreatorVersion);
    list->setCellTextAt(7, 2, fc->time_Creator2);
    Label1()->setText(fc->time_TotalSeconds + QLatin1Char(' ') + Localized::kSeconds());
}

bool MoreInfoSheet::isDecisiveRow(int row) const {
    if (!fc || !fc->IsIllustratorFile || fc->AI8_CreatorVersion.isEmpty())
        return false;
    if (fc->Kind.compare(QStringLiteral("Ai"), Qt::CaseInsensitive) == 0)
        return row == 5 || row == 6;
    if (fc->Kind.compare(QStringLiteral("EPS"), Qt::CaseInsensitive) == 0)
        return fc->hasCreator2 ? (row == 6 || row == 7) : (row == 5 || row == 6);
    return false;
}

bool MoreInfoSheet::Listbox1_PaintCellBackground(QPainter& g, int row, int, int width, int height) {
    if (isDecisiveRow(row))
        g.fillRect(QRect(0, 0, width, height), kHighlightColour);
    return true;
}

bool MoreInfoSheet::Listbox1_PaintCellText(QPainter& g, int row) {
    // A selected row is drawn in the selection's colours, never highlighted.
    if (isDecisiveRow(row) && !Listbox1()->isRowSelected(row))
        g.setPen(kHighlightTextColour);
    return false;
}
