// The details sheet's text export: the list as text, to a file or the
// clipboard, and the copy of one row.
#include "windows/details/MoreInfoSheet.h"

#include <QClipboard>
#include <QFile>
#include <QFileDialog>
#include <QGuiApplication>
#include <QLabel>

#include "catalogue/ShellPath.h"
#include "platform/Shell.h"
#include "support/widgets/myListBox.h"
#include "texts/LocalizedMI.h"

// Builds a header line, then one caption-tab-value line per list row, then a decision section
// pairing Label5 with LabelCreated and Label6 with LabelSaved; the last line has no newline.
QString MoreInfoSheet::getListText() const {
    const myListBox* list = Listbox1();
    QString text =
        LocalizedMI::kInfo() + QLatin1Char('\t') + LocalizedMI::kValue() + QLatin1Char('\n');
    for (int row = 0; row < list->rowCount(); ++row)
        text += list->cellTextAt(row, 0) + QLatin1Char('\t') + list->cellTextAt(row, 1) +
                QLatin1Char('\n');
    // Drops the final newline before the decision section, and with it any whitespace at the
    // text's ends, such as the tab of an empty last value.
    text = text.trimmed();
    text += QStringLiteral("\n\n----- ") + LocalizedMI::kDecision() + QStringLiteral(" -----\n");
    text += Label5()->text() + QLatin1Char('\t') + LabelCreated()->text() + QLatin1Char('\n');
    text += Label6()->text() + QLatin1Char('\t') + LabelSaved()->text();
    return text;
}

// Returns an empty QFileInfo on cancel or when nothing is selected; callers test for an empty
// path.
QFileInfo MoreInfoSheet::ShowSavePanel(const QString& name, const QFileInfo& folder) {
    // Application-modal, not a sheet on the details sheet.
    QFileDialog panel(nullptr);
    panel.setWindowModality(Qt::ApplicationModal);
    panel.setAcceptMode(QFileDialog::AcceptSave);
    panel.setFileMode(QFileDialog::AnyFile);
    // Other extensions are allowed; a name without one gets .txt.
    panel.setNameFilters({QStringLiteral("*.txt *.TXT")});
    panel.setDefaultSuffix(QStringLiteral("txt"));
    panel.setOption(QFileDialog::ReadOnly, false); // folders may be created
    // The suggested folder is used only if it still exists as a directory; otherwise the dialog
    // keeps its own starting folder.
    if (!folder.filePath().isEmpty() && QFileInfo(folder.filePath()).isDir())
        panel.setDirectory(folder.filePath());
    panel.selectFile(name);
    if (panel.exec() != QDialog::Accepted)
        return {};
    const QStringList chosen = panel.selectedFiles();
    if (chosen.isEmpty())
        return {};
    return QFileInfo(chosen.first());
}

void MoreInfoSheet::ExportList() {
    const QString text = getListText();
    // The name comes from row 0's value, the document's file name: "Poster.ai" suggests
    // "Poster.ai_FileInfo.txt", and an empty list gives "_FileInfo.txt".
    const QString name = Listbox1()->cellTextAt(0, 1) + QStringLiteral("_FileInfo.txt");
    const QFileInfo target = ShowSavePanel(name, QFileInfo(myItem.absolutePath()));
    if (target.filePath().isEmpty())
        return;
    QFile file(target.absoluteFilePath());
    // A failure to open, write or close ends the export silently.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return;
    const QByteArray bytes = text.toUtf8();
    if (file.write(bytes) != bytes.size())
        return;
    file.close();
    // The encoding attribute is set only once the file is fully written and closed without error,
    // and it names UTF-8 to match toUtf8 above.
    if (file.error() != QFileDevice::NoError)
        return;
    // The file name comes from the user: it reaches the shell as one quoted word.
    Shell::instance().run(QStringLiteral("xattr -w com.apple.TextEncoding \"utf-8;134217984\" ") +
                          ShellPath(target.absoluteFilePath()));
}

void MoreInfoSheet::copyRow() {
    const myListBox* list = Listbox1();
    // The selected row comes first; if there is none, the current row is used, and if both are -1
    // nothing is copied.
    int row = list->selectedRowIndex();
    if (row < 0)
        row = list->currentRow();
    if (row < 0)
        return;
    QGuiApplication::clipboard()->setText(list->cellTextAt(row, 0) + QLatin1Char('\t') +
                                          list->cellTextAt(row, 1));
}

// Copies the same text that ExportList saves to a file.
void MoreInfoSheet::ToClipboard() {
    QGuiApplication::clipboard()->setText(getListText());
}
