#include "platform/qt/QtAlerts.h"

#include <QGuiApplication>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>

#include <algorithm>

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

// The program's texts end their lines with a carriage return, as the Mac
// does; a label breaks lines at line feeds.
QString withLineFeeds(QString text) {
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return text;
}

// Japanese (and Chinese) text may break between any two of its characters,
// so a dialog narrower than a line cuts the line's words apart.
bool breaksAnywhere(const QString& line) {
    for (const QChar c : line) {
        switch (c.script()) {
        case QChar::Script_Han:
        case QChar::Script_Hiragana:
        case QChar::Script_Katakana:
            return true;
        default:
            break;
        }
    }
    return false;
}

// Makes each label of the box as wide as its widest such line, so that
// those lines stay whole; only a line too wide for the screen still wraps.
// Lines in languages that break at spaces are left to the box.
void keepLinesWhole(QMessageBox& box) {
    const QScreen* screen = box.screen() ? box.screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    // The widest the box makes itself before it cuts text anywhere, less
    // its icon and margins.
    const int screenWidth = screen->availableGeometry().width();
    const int boxLimit = screenWidth <= 1024 ? screenWidth : std::min(screenWidth - 480, 1000);
    const int limit = std::max(boxLimit - 160, 200);
    for (const char* name : {"qt_msgbox_label", "qt_msgbox_informativelabel"}) {
        auto* label = box.findChild<QLabel*>(QLatin1String(name));
        if (!label)
            continue;
        int widest = 0;
        const QStringList lines = label->text().split(QLatin1Char('\n'));
        for (const QString& line : lines) {
            if (breaksAnywhere(line))
                widest = std::max(widest, label->fontMetrics().horizontalAdvance(line) + 1);
        }
        if (widest > 0)
            label->setMinimumWidth(std::min(widest, limit));
    }
}

// The texts name documents and applications, whose names come from outside:
// shown as they are, never read as markup, which could change what a name
// looks like or load an image file that the name points at.
void showAsText(QMessageBox& box) {
    box.setTextFormat(Qt::PlainText);
    if (auto* label = box.findChild<QLabel*>(QStringLiteral("qt_msgbox_informativelabel")))
        label->setTextFormat(Qt::PlainText);
}

} // namespace

void QtAlerts::messageBox(const QString& text) {
    QMessageBox box;
    box.setText(withLineFeeds(text));
    showAsText(box);
    keepLinesWhole(box);
    box.setStandardButtons(QMessageBox::Ok);
    box.setDefaultButton(QMessageBox::Ok);
    box.setWindowModality(Qt::ApplicationModal);
    box.exec();
}

DialogButton QtAlerts::showDialog(const MessageDialogSpec& spec) {
    auto* parent = qobject_cast<QWidget*>(spec.parent);
    QMessageBox box(parent);
    box.setIcon(iconOf(spec.icon));
    box.setText(withLineFeeds(spec.message));
    box.setInformativeText(withLineFeeds(spec.explanation));
    showAsText(box);
    keepLinesWhole(box);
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
