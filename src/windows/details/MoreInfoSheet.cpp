#include "windows/details/MoreInfoSheet.h"

#include <QCheckBox>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QTimer>

MoreInfoSheet::MoreInfoSheet(QWidget* parent) : QDialog(parent) {
    setFixedSize(kMinimumWidth, kHeight);
}

MoreInfoSheet::~MoreInfoSheet() = default;

QPushButton* MoreInfoSheet::PushButton1() const {
    return findChild<QPushButton*>(QStringLiteral("PushButton1"));
}
QTimer* MoreInfoSheet::Timer1() const {
    return findChild<QTimer*>(QStringLiteral("Timer1"));
}
QTimer* MoreInfoSheet::Timer2() const {
    return findChild<QTimer*>(QStringLiteral("Timer2"));
}
QLabel* MoreInfoSheet::Label1() const {
    return findChild<QLabel*>(QStringLiteral("Label1"));
}
QFrame* MoreInfoSheet::Separator1() const {
    return findChild<QFrame*>(QStringLiteral("Separator1"));
}
QLabel* MoreInfoSheet::LabelFileSize() const {
    return findChild<QLabel*>(QStringLiteral("LabelFileSize"));
}
QSlider* MoreInfoSheet::Slider1() const {
    return findChild<QSlider*>(QStringLiteral("Slider1"));
}
QWidget* MoreInfoSheet::ProgressWheel1() const {
    return findChild<QWidget*>(QStringLiteral("ProgressWheel1"));
}
QLabel* MoreInfoSheet::LabelCreated() const {
    return findChild<QLabel*>(QStringLiteral("LabelCreated"));
}
QLabel* MoreInfoSheet::LabelSaved() const {
    return findChild<QLabel*>(QStringLiteral("LabelSaved"));
}
QLabel* MoreInfoSheet::Label5() const {
    return findChild<QLabel*>(QStringLiteral("Label5"));
}
QLabel* MoreInfoSheet::Label6() const {
    return findChild<QLabel*>(QStringLiteral("Label6"));
}

void MoreInfoSheet::ResetDisplay() {}

void MoreInfoSheet::DisplayInfo(const FileClassPtr& f) {
    fc = f;
}

void MoreInfoSheet::setSheetWidth(qint64 width) {
    setFixedSize(static_cast<int>(width), kHeight);
}

void MoreInfoSheet::ShowWithin(QWidget* parentWindow) {
    if (parentWindow && parentWidget() != parentWindow)
        setParent(parentWindow, windowFlags());
    setWindowModality(Qt::WindowModal);
    show();
}
