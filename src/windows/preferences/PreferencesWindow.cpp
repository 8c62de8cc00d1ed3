#include "windows/preferences/PreferencesWindow.h"

#include <QCheckBox>
#include <QFrame>
#include <QLabel>
#include <QPointer>
#include <QRadioButton>
#include <QSlider>

PreferencesWindow::PreferencesWindow(QWidget* parent) : QWidget(parent, Qt::Window) {
    setAttribute(Qt::WA_DeleteOnClose);
}

PreferencesWindow::~PreferencesWindow() = default;

void PreferencesWindow::Show() {
    show();
    raise();
    activateWindow();
}

QLabel* PreferencesWindow::Label1() const {
    return findChild<QLabel*>(QStringLiteral("Label1"));
}
QRadioButton* PreferencesWindow::ConditionsRadioButton(int index) const {
    return findChild<QRadioButton*>(QStringLiteral("ConditionsRadioButton_%1").arg(index));
}
QFrame* PreferencesWindow::Separator1() const {
    return findChild<QFrame*>(QStringLiteral("Separator1"));
}
QCheckBox* PreferencesWindow::CheckBoxTimeLimit() const {
    return findChild<QCheckBox*>(QStringLiteral("CheckBoxTimeLimit"));
}
QSlider* PreferencesWindow::Slider1() const {
    return findChild<QSlider*>(QStringLiteral("Slider1"));
}
QCheckBox* PreferencesWindow::CheckBoxNotEPSCompatible() const {
    return findChild<QCheckBox*>(QStringLiteral("CheckBoxNotEPSCompatible"));
}

void PreferencesWindow::setSlider(qint64) {}

PreferencesWindow* ThePreferencesWindow() {
    static QPointer<PreferencesWindow> current;
    if (!current)
        current = new PreferencesWindow();
    return current;
}
