#include "platform/qt/QtAlerts.h"

#include <QMessageBox>
#include <QPushButton>

namespace {

QMessageBox::Icon iconOf(int icon) {
    switch (icon) {
    case MessageDialogSpec::Note:
        return QMessageBox::Information;
    case MessageDialogSpec::Stop:
        return QMessageBox::Critical;
    default:
        return QMessageBox::Warning;
    }
}

} // namespace

void QtAlerts::messageBox(const QString& text) {
    QMessageBox box;
    box.setText(text);
    box.setStandardButtons(QMessageBox::Ok);
    box.setDefaultButton(QMessageBox::Ok);
    box.setWindowModality(Qt::ApplicationModal);
    box.exec();
}

DialogButton QtAlerts::showDialog(const MessageDialogSpec& spec) {
    auto* parent = qobject_cast<QWidget*>(spec.parent);
    QMessageBox box(parent);
    box.setIcon(iconOf(spec.icon));
    box.setText(spec.message);
    box.setInformativeText(spec.explanation);
    box.setWindowModality(parent ? Qt::WindowModal : Qt::ApplicationModal);

    QPushButton* action = nullptr;
    QPushButton* cancel = nullptr;
    QPushButton* alternate = nullptr;
    if (spec.actionVisible)
        action = box.addButton(spec.actionCaption, QMessageBox::AcceptRole);
    if (spec.alternateVisible)
        alternate = box.addButton(spec.alternateCaption, QMessageBox::ActionRole);
    if (spec.cancelVisible)
        cancel = box.addButton(spec.cancelCaption, QMessageBox::RejectRole);
    if (action)
        box.setDefaultButton(action);
    if (cancel)
        box.setEscapeButton(cancel);

    box.exec();
    const auto* clicked = box.clickedButton();
    if (clicked && clicked == cancel)
        return DialogButton::Cancel;
    if (clicked && clicked == alternate)
        return DialogButton::Alternate;
    return DialogButton::Action;
}
