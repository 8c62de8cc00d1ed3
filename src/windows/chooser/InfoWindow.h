#pragma once

#include <QColor>
#include <QDialog>
#include <QFileInfo>
#include <QPointer>
#include <QSize>

#include <functional>
#include <vector>

#include "inspection/FileClass.h"
#include "support/widgets/AnchorLayout.h"
#include "windows/chooser/AttachedWindow.h"
#include "windows/details/MoreInfoSheetHost.h"

class QCheckBox;
class QFrame;
class QLabel;
class QPainter;
class QPushButton;
class myListBox;
class ProgressWheel;

// The chooser window: one document that was not opened directly, its
// versions and warnings, the installed versions to open it with, and the
// actions on them (open, cancel, quit a running version, cancel a planned
// launch, re-read without the time limit, details).
//
// The window is built completely in its constructor (window settings,
// controls, opening). Its creator then sets theFileClass and showAlertIcon,
// calls SetView(false) and shows it with ShowModal().
class QAction;

class InfoWindow : public QDialog, public MoreInfoSheetHost {
    Q_OBJECT

public:
    explicit InfoWindow(QWidget* parent = nullptr);
    ~InfoWindow() override;

    FileClassPtr theFileClass;
    // The warning bubble while one is shown.
    QPointer<AttachedWindow> m;
    bool showAlertIcon = true;

    // Fills the window from theFileClass: false for the first fill, true
    // when the record was replaced while the window is open.
    void SetView(bool refreshOnly) override;
    void setTheFileClass(const FileClassPtr& f) override { theFileClass = f; }
    // Shows the window application-modal and returns when it has closed.
    int ShowModal();

    // Controls.
    myListBox* Listbox1() const { return m_Listbox1; }
    QPushButton* OpenButton() const { return m_OpenButton; }
    QPushButton* CancelButton() const { return m_CancelButton; }
    QLabel* Canvas1() const { return m_Canvas1; }
    QLabel* Canvas2() const { return m_Canvas2; }
    QLabel* LabelFileName() const { return m_LabelFileName; }
    QLabel* LabelCreated() const { return m_LabelCreated; }
    QFrame* Separator2() const { return m_Separator2; }
    QLabel* Label1() const { return m_Label1; }
    QPushButton* MoreButton() const { return m_MoreButton; }
    QPushButton* QuitButton() const { return m_QuitButton; }
    ProgressWheel* ProgressWheel1() const { return m_ProgressWheel1; }
    QFrame* Separator1() const { return m_Separator1; }
    QCheckBox* CheckBox1() const { return m_CheckBox1; }
    QCheckBox* CheckBox2() const { return m_CheckBox2; }
    QCheckBox* CheckBox3() const { return m_CheckBox3; }
    QLabel* Label2() const { return m_Label2; }
    QLabel* LabelSaved() const { return m_LabelSaved; }
    QPushButton* IgnoreButton() const { return m_IgnoreButton; }

    // Whether a control follows the bottom edge of the window.
    bool isAnchoredToBottom(const QWidget* control) const;

    // The version list.
    virtual void setListAppALLIllustrator(const QString& created);
    virtual void setListAppALLPhotoshop();
    void ListRowSelectedRun(int row);
    // The row's openable flag (cell tag of column 1).
    bool isRowOpenable(int row) const;

    // Opening and cancelling.
    void OpenFile(int row);
    bool ShowAlertIMixed();
    void ShowOption(bool show, bool smooth);

    // The warning bubble.
    void runAttachedWindow() override;
    virtual void showAttachedWindow(const QString& text, const QColor& color);
    virtual void removeAttachedWindow();
    void closeAttachedWindow();

    // Quitting a running version.
    void QuitAppStartAi();
    void QuitAppStartPs();
    bool QuitApp(const QFileInfo& app);
    void ShowAlertQuit(const QString& message, const QString& explanation, QObject* parent);
    void DelayAS(double seconds);
    // The script that asks the application at this bundle path to quit; the
    // path is written as an AppleScript string literal.
    static QString QuitScriptSource(const QString& nativePath);

    void SetPhotoshopMode();

    // Control handlers.
    void Listbox1_Opening();
    void Listbox1_SelectionChanged();
    bool Listbox1_CellPressed(int row, int column, int x, int y);
    bool Listbox1_PaintCellText(QPainter& g, int row, int column, int x, int y);
    void Listbox1_DoublePressed();
    void OpenButton_Pressed();
    void CancelButton_Pressed();
    void MoreButton_Pressed();
    void QuitButton_Pressed();
    void CheckBox1_ValueChanged();
    void CheckBox2_ValueChanged();
    void CheckBox3_ValueChanged();
    void IgnoreButton_Pressed();

    void done(int result) override;
    void reject() override;

    // The menus and items of the window's menu bar, by name.
    QAction* HelpMenu() const;
    QAction* HelpChangeLog() const;
    QAction* WindowMenu() const;
    QAction* WindowBringAlltoFront() const;
    QAction* WindowSeparator1() const;
    QAction* WindowZoom() const;
    QAction* WindowMinimize() const;
    QAction* EditMenu() const;
    QAction* EditSelectAll() const;
    QAction* EditSeparator2() const;
    QAction* EditClear() const;
    QAction* EditPaste() const;
    QAction* EditCopy() const;
    QAction* EditCut() const;
    QAction* EditSeparator1() const;
    QAction* EditRedo() const;
    QAction* EditUndo() const;
    QAction* FileMenu() const;
    QAction* FileQuit() const;
    QAction* FileSeparator1() const;
    QAction* AppPreferences() const;
    QAction* UntitledSeparator() const;
    QAction* AppAbout() const;
    QAction* UntitledSeparator0() const;
    QAction* FileClose() const;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void Layout();
    void CreateControls();
    void Event_Opening();
    void Event_Closing();

    void setBottomAnchor(const std::vector<QWidget*>& controls, bool on);
    // Moves and stretches the anchored controls by the change of the
    // window's size since the last call.
    void applyAnchors();
    // Gives the list two whole rows where the window is too short for more.
    void keepTwoRows();
    // A length or a place of the default-font layout, grown with the font.
    int grown(int length) const;
    QRect grown(QRect geometry) const;
    // Asks for a height and a least height, which the screen may cut.
    void setWindowHeight(int height, int minimum);
    // A change of the height asked for: from the height the window has, or
    // the one asked for last where the screen cut it.
    void changeWindowHeight(int change);
    void closeWindow(int result);
    QPoint bubbleAnchor() const;
    // The height above the controls: the menu bar and the bubble's room.
    int topHeight() const;
    // Opens (height > 0) or closes the room for the bubble.
    void setBubbleSpace(int height);
    // Closes the room where no bubble shows.
    void fitBubbleRoom();
    // The window's size without the bubble's room: what the controls'
    // places follow.
    QSize layoutSize() const;
    // Shows the document's name in its label, shortened to fit.
    void showFileName();
    // A failure inside a control's handler is shown as a message and the
    // window stays as it is.
    void guarded(const std::function<void()>& handler);

    myListBox* m_Listbox1 = nullptr;
    QPushButton* m_OpenButton = nullptr;
    QPushButton* m_CancelButton = nullptr;
    QLabel* m_Canvas1 = nullptr;
    QLabel* m_Canvas2 = nullptr;
    QLabel* m_LabelFileName = nullptr;
    QLabel* m_LabelCreated = nullptr;
    QFrame* m_Separator2 = nullptr;
    QLabel* m_Label1 = nullptr;
    QPushButton* m_MoreButton = nullptr;
    QPushButton* m_QuitButton = nullptr;
    ProgressWheel* m_ProgressWheel1 = nullptr;
    QFrame* m_Separator1 = nullptr;
    QCheckBox* m_CheckBox1 = nullptr;
    QCheckBox* m_CheckBox2 = nullptr;
    QCheckBox* m_CheckBox3 = nullptr;
    QLabel* m_Label2 = nullptr;
    QLabel* m_LabelSaved = nullptr;
    QPushButton* m_IgnoreButton = nullptr;

    // The controls' parent: the window below its menu bar, where it has one.
    QWidget* m_content = nullptr;
    int m_barHeight = 0;
    QWidget* m_bubbleSpace = nullptr;
    int m_bubbleSpaceHeight = 0;
    double m_growth = 1.0;
    // The height and least height last asked for, before the screen's cut.
    int m_wantedHeight = 0;
    int m_wantedMinimum = 0;
    AnchorLayout m_layout;
    QString m_fileName;
    QFont m_buttonFont;
    bool m_closing = false;
    bool m_quitRequested = false;
};
