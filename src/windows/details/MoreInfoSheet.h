#pragma once

#include <QDialog>
#include <QFileInfo>

#include "inspection/FileClass.h"
#include "windows/details/MoreInfoSheetHost.h"

class myListBox;
class QCheckBox;
class QFrame;
class QLabel;
class QPainter;
class QPushButton;
class QSlider;
class QTimer;

// The details sheet: the evidence read from one document with its timings,
// the reading settings, re-reading, and handing the record back to the
// window it was opened from.
//
// The chooser creates it, sets iw, fc and myItem, writes the file size into
// LabelFileSize, gives it its width (setSheetWidth), calls ResetDisplay and
// DisplayInfo, writes the detection time into Label1 and shows it with
// ShowWithin. The sheet closes only through its Close button and deletes
// itself then.
class MoreInfoSheet : public QDialog {
    Q_OBJECT
public:
    // Sizes at the default font; a larger font grows them.
    static constexpr int kMinimumWidth = 550;
    static constexpr int kHeight = 422;

    explicit MoreInfoSheet(QWidget* parent = nullptr);
    ~MoreInfoSheet() override;

    // A length or a frame of the default-font layout, grown with the font.
    int grown(int length) const;
    QRect grown(const QRect& frame) const;

    // The window the sheet was opened from; told when the sheet closes.
    MoreInfoSheetHost::Pointer iw;
    FileClassPtr fc;
    QFileInfo myItem;

    QPushButton* PushButton1() const;
    QTimer* Timer1() const;
    QTimer* Timer2() const;
    QLabel* Label1() const;
    QFrame* Separator1() const;
    QLabel* LabelFileSize() const;
    QSlider* Slider1() const;
    QWidget* ProgressWheel1() const;
    QLabel* LabelCreated() const;
    QLabel* LabelSaved() const;
    QLabel* Label5() const;
    QLabel* Label6() const;

    // Empties the display and shows the progress wheel.
    virtual void ResetDisplay();
    // Shows the record f (which may be null) and hides the progress wheel.
    virtual void DisplayInfo(const FileClassPtr& f);

    // The sheet's width as its creator gives it; the height stays, the list
    // widens with it, and the user cannot resize the sheet.
    void setSheetWidth(qint64 width);

    // Sets the time limit's slider and the number in its caption.
    void setSlider(qint64 n);

    // The text export, which no control of the sheet invokes: the list and
    // the decision as text, saved to a file the user names (with its text
    // encoding recorded) or put on the clipboard.
    QString getListText() const;
    void ExportList();
    void ToClipboard();

    // Shows the sheet window-modally on parentWindow and returns at once.
    // The sheet stays attached to the top of that window's content and
    // moves with it.
    void ShowWithin(QWidget* parentWindow);

protected:
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void reject() override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void Layout();
    void CreateControls();
    void _CreateControls0();
    void Event_Opening();
    void Event_Closing();

    void PushButton1_Pressed();
    void Timer1_Action();
    void Timer2_Action();
    bool Listbox1_PaintCellBackground(QPainter& g, int row, int column, int width, int height);
    bool Listbox1_PaintCellText(QPainter& g, int row);
    void Listbox1_Opening();
    void IgnoreButton_Pressed();
    void Slider1_ValueChanged();
    void Slider1_Opening();
    void CheckBoxTimeLimit_ValueChanged();
    void DetectButton_Pressed();
    void CheckBoxNotEPSCompatible_ValueChanged();

    myListBox* Listbox1() const;
    QPushButton* IgnoreButton() const;
    QCheckBox* CheckBoxTimeLimit() const;
    QPushButton* DetectButton() const;
    QCheckBox* CheckBoxNotEPSCompatible() const;

    // Whether the row holds a value that decided the versions of fc.
    bool isDecisiveRow(int row) const;
    void placeList();
    QWidget* hostWindow() const;
    void attachToHost();
    // Takes up to wanted pixels from the list's height, and as much from
    // the sheet's, moving what lies below the list up; 0 gives all back.
    void shortenList(int wanted);
    void reRead(bool useTimeLimit);
    void prepareReRead();

    QFileInfo ShowSavePanel(const QString& name, const QFileInfo& folder);
    // The selected (or else the current) row's caption and value, to the
    // clipboard: what Ctrl+C in the list copies.
    void copyRow();

    // The narrowest the sheet gets: its layout's width, grown with the font.
    int narrowestWidth() const;

    bool m_closing = false; // the Close button asked for the closing
    int m_listShrink = 0;   // taken from the list to fit the screen
    double m_growth = 1.0;
};
