#pragma once

#include <QDialog>
#include <QFileInfo>
#include <QPointer>

#include "inspection/FileClass.h"

class InfoWindow;
class QCheckBox;
class QFrame;
class QLabel;
class QPushButton;
class QSlider;
class QTimer;

// The details sheet: the evidence read from one document with its timings,
// the reading settings, re-reading, and handing the record back to the
// chooser window. The chooser creates it, sets iw, fc and myItem, the file
// size, the width (setSheetWidth), calls ResetDisplay and DisplayInfo, writes
// the detection time into Label1 and shows it with ShowWithin.
class MoreInfoSheet : public QDialog {
    Q_OBJECT
public:
    static constexpr int kMinimumWidth = 550;
    static constexpr int kHeight = 422;

    explicit MoreInfoSheet(QWidget* parent = nullptr);
    ~MoreInfoSheet() override;

    QPointer<InfoWindow> iw;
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

    virtual void ResetDisplay();
    virtual void DisplayInfo(const FileClassPtr& f);

    // The sheet's width as its creator gives it; the height stays and the
    // user cannot resize the sheet.
    void setSheetWidth(qint64 width);

    // Shows the sheet window-modally on parentWindow and returns at once.
    void ShowWithin(QWidget* parentWindow);
};
