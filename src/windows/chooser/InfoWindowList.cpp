/*
 * Fills the chooser's list with one row per installed version and marks in column 1's tag whether
 * each row may open the document. It also keeps the Open and Quit buttons in step with the
 * selected row. For IsIllustratorFile documents the rows come from
 * IllustratorApp::AppClassALLIncludeBeta, and VersionRows::decide picks which rows are openable
 * and which row is selected. For other documents every PhotoshopApp row is openable and the
 * running one is selected. ListRowSelectedRun sets the buttons' text, font, enabled state and
 * default each time the selection moves, and the first two check boxes rebuild the list under
 * their new rule.
 */
#include "windows/chooser/InfoWindow.h"

// The chooser's version list: its rows, which of them may open the
// document, the row selected, and the Open and Quit buttons that follow the
// selection; the three option check boxes under it.

#include <QCheckBox>
#include <QPainter>
#include <QPushButton>

#include <vector>

#include "catalogue/IllustratorApp.h"
#include "catalogue/PhotoshopApp.h"
#include "catalogue/VersionRows.h"
#include "inspection/FileInfo.h"
#include "platform/qt/QtPicture.h"
#include "settings/Preferences.h"
#include "support/widgets/myListBox.h"
#include "texts/Localized.h"
#include "texts/LocalizedMenu.h"
#include "windows/chooser/InfoWindowSupport.h"

using InfoWindowSupport::endsWithPdf;
using InfoWindowSupport::folderNameOf;
using InfoWindowSupport::sizedFont;

// A row counts as openable only when column 1's tag holds a bool that is true; a tag that is unset
// or of another type reads as not openable.
bool InfoWindow::isRowOpenable(int row) const {
    const QVariant flag = m_Listbox1->cellTagAt(row, 1);
    return flag.typeId() == QMetaType::Bool && flag.toBool();
}

// Rebuilds the list from scratch: the old rows go first, so a document that is not an
// IsIllustratorFile one leaves the list empty. created is the document's creating version; the
// question pairs it with the saved (compatible) version, the oldest installed release, whether the
// file is a PDF, and the two Preferences options.
void InfoWindow::setListAppALLIllustrator(const QString& created) {
    m_Listbox1->removeAllRows();
    if (!theFileClass->IsIllustratorFile)
        return;

    VersionRows::Question question;
    question.created = created;
    question.compatible = theFileClass->Determine_Saved;
    // With no installed version found, oldestRelease keeps its default value.
    if (const IllustratorApp::AppClassPtr oldest = IllustratorApp::getMinimumVerAppClass())
        question.oldestRelease = oldest->version;
    question.isPdf = endsWithPdf(theFileClass->File);
    question.allowHigher = Preferences::pAllowOpeningInHigherVersion;
    question.allowLower = Preferences::pAllowedToOpenInLowerVersion;

    // The catalogue is refreshed only after the question is built; an empty catalogue leaves an
    // empty list and the selection untouched.
    IllustratorApp::getAppALLRefresh();
    if (IllustratorApp::AppClassALLIncludeBeta.isEmpty())
        return;

    std::vector<VersionRows::Row> rows;
    for (const IllustratorApp::AppClassPtr& app : IllustratorApp::AppClassALLIncludeBeta) {
        // Column 0 shows the name of the folder holding the app package, column 1 its version, and
        // column 2 its running state.
        const int row = m_Listbox1->addRow(folderNameOf(app->appPackege));
        m_Listbox1->setRowImageAt(row, toIcon(app->icon));
        m_Listbox1->setCellTextAt(row, 1, app->version);
        if (IllustratorApp::IsWillBootApp(app->appPackege))
            m_Listbox1->setCellTextAt(row, 2, Localized::kWillBoot());
        // Booted is written after WillBoot, so a version that is both queued and running shows
        // Booted.
        if (app->isbooted)
            m_Listbox1->setCellTextAt(row, 2, Localized::kBooted());
        // Column 0's tag holds the app pointer that OpenFile and the Quit handlers read back for
        // this row.
        m_Listbox1->setCellTagAt(row, 0, QVariant::fromValue(app));
        // rows is built in list order, so answer.openable[i] belongs to list row i.
        rows.push_back({m_Listbox1->cellTextAt(row, 0), app->version});
    }

    const VersionRows::Answer answer = VersionRows::decide(question, rows);
    // Rows past the end of answer.openable get no tag and so read as not openable.
    for (int row = 0; row < static_cast<int>(answer.openable.size()); ++row)
        m_Listbox1->setCellTagAt(row, 1, static_cast<bool>(answer.openable[row]));
    m_Listbox1->setSelectedRowIndex(answer.selectedRow);
    m_Listbox1->scrollToFirstRow();
}

// Every row is marked openable, with no version rule. runningRow is overwritten on each running
// app, so the last running one is selected; with none running the selection is -1.
void InfoWindow::setListAppALLPhotoshop() {
    m_Listbox1->removeAllRows();
    PhotoshopApp::getAppALLRefresh();
    if (PhotoshopApp::AppClassALL.isEmpty())
        return;
    int runningRow = -1;
    for (const PhotoshopApp::AppClassPtr& app : PhotoshopApp::AppClassALL) {
        const int row = m_Listbox1->addRow(folderNameOf(app->appPackege));
        m_Listbox1->setRowImageAt(row, toIcon(app->icon));
        m_Listbox1->setCellTextAt(row, 1, app->version);
        if (app->isbooted)
            m_Listbox1->setCellTextAt(row, 2, Localized::kBooted());
        m_Listbox1->setCellTagAt(row, 0, QVariant::fromValue(app));
        m_Listbox1->setCellTagAt(row, 1, true);
        if (app->isbooted)
            runningRow = row;
    }
    m_Listbox1->setSelectedRowIndex(runningRow);
    m_Listbox1->scrollToFirstRow();
}

// Resets both buttons to their plain font, text and disabled state before anything else, so no
// look from the previous row survives.
void InfoWindow::ListRowSelectedRun(int row) {
    // With no row selected both buttons rest, and Return means Open.
    m_OpenButton->setFont(m_buttonFont);
    m_QuitButton->setFont(m_buttonFont);
    m_OpenButton->setEnabled(false);
    m_QuitButton->setEnabled(false);
    m_OpenButton->setText(Localized::kOpen());
    m_QuitButton->setText(LocalizedMenu::kQuit());
    m_QuitButton->setDefault(false);
    m_OpenButton->setDefault(true);

    if (row == -1)
        return;

    // Quit is enabled only when the row shows a state (Booted or WillBoot) and the row is also
    // openable; a greyed row that runs cannot be quit from here.
    const bool openable = isRowOpenable(row);
    const QString state = m_Listbox1->cellTextAt(row, 2);
    m_OpenButton->setEnabled(openable);
    if (!state.isEmpty())
        m_QuitButton->setEnabled(true);
    if (!openable)
        m_QuitButton->setEnabled(false);

    QString name;
    // For IsIllustratorFile documents the name comes from column 1's version text through
    // FileInfo::VersionName.
    if (theFileClass && theFileClass->IsIllustratorFile) {
        name = FileInfo::VersionName(m_Listbox1->cellTextAt(row, 1));
    } else {
        const auto ps = m_Listbox1->cellTagAt(row, 0).value<PhotoshopApp::AppClassPtr>();
        // A list still holding Illustrator rows (the record changed kind)
        // names the row by its folder.
        name = ps ? PhotoshopApp::getAppName(ps) : m_Listbox1->cellTextAt(row, 0);
    }

    const bool japanese = Localized::isJapanese();
    // The wording follows the language: Japanese puts the name before the verb and keeps the
    // standard font, while other languages switch the Open button to a grown(12) pixel font.
    if (m_OpenButton->isEnabled()) {
        if (japanese) {
            m_OpenButton->setText(name + QStringLiteral(" で開く"));
        } else {
            m_OpenButton->setFont(sizedFont(m_buttonFont, grown(12)));
            m_OpenButton->setText(QStringLiteral("Open with ") + name);
        }
    }
    if (m_QuitButton->isEnabled()) {
        // Quit names the app only for a Booted row. A WillBoot row turns Quit into cancelling the
        // queued launch, and QuitButton_Pressed recognises that case by this exact text.
        if (state == Localized::kBooted())
            m_QuitButton->setText(japanese ? name + QStringLiteral(" を終了")
                                           : QStringLiteral("Quit ") + name);
        if (state == Localized::kWillBoot()) {
            m_QuitButton->setText(Localized::kCancelBoot());
            if (japanese)
                m_QuitButton->setFont(sizedFont(m_buttonFont, grown(12)));
        }
    }

    // Once a row is chosen, pActivateTheQuitButton decides which of the two buttons Return
    // presses.
    if (Preferences::pActivateTheQuitButton) {
        m_OpenButton->setDefault(false);
        m_QuitButton->setDefault(true);
    } else {
        m_QuitButton->setDefault(false);
        m_OpenButton->setDefault(true);
    }
}

// Centres the version and state columns.
void InfoWindow::Listbox1_Opening() {
    m_Listbox1->setColumnAlignmentAt(1, Qt::AlignHCenter);
    m_Listbox1->setColumnAlignmentAt(2, Qt::AlignHCenter);
}

void InfoWindow::Listbox1_SelectionChanged() {
    ListRowSelectedRun(m_Listbox1->selectedRowIndex());
}

// Only a press on a row other than the selected one updates the buttons at once; a press on the
// current row does nothing here.
bool InfoWindow::Listbox1_CellPressed(int row, int, int, int) {
    if (row != m_Listbox1->selectedRowIndex())
        guarded([this, row] { ListRowSelectedRun(row); });
    return false;
}

// Unopenable rows are drawn in grey unless selected: 102 on a dark appearance and 153 on a light
// one.
bool InfoWindow::Listbox1_PaintCellText(QPainter& g, int row, int, int, int) {
    if (!m_Listbox1->isRowSelected(row) && !isRowOpenable(row)) {
        g.setPen(myListBox::IsDarkAppearance(m_Listbox1) ? QColor(102, 102, 102)
                                                         : QColor(153, 153, 153));
    }
    return false;
}

// Rebuilding runs VersionRows::decide again with the new option, and redrawing every cell then
// updates which rows are greyed.
void InfoWindow::CheckBox1_ValueChanged() {
    Preferences::pAllowOpeningInHigherVersion = m_CheckBox1->isChecked();
    setListAppALLIllustrator(theFileClass->Determine_Created);
    m_Listbox1->redrawAllCells();
}

void InfoWindow::CheckBox2_ValueChanged() {
    Preferences::pAllowedToOpenInLowerVersion = m_CheckBox2->isChecked();
    setListAppALLIllustrator(theFileClass->Determine_Created);
    m_Listbox1->redrawAllCells();
}

// Sets the selection to its current row again; the choice of default button is read only in
// ListRowSelectedRun.
void InfoWindow::CheckBox3_ValueChanged() {
    Preferences::pActivateTheQuitButton = m_CheckBox3->isChecked();
    m_Listbox1->setSelectedRowIndex(m_Listbox1->selectedRowIndex());
}
