#include "platform/qt/QtAlerts.h"

#include <QGuiApplication>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>

#include <algorithm>

#include "platform/qt/MessageBoxTexts.h"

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

// Whether a line can only break between words: Japanese (and Chinese)
// text may break between any two of its characters.
bool breaksAtSpacesOnly(const QString& line) {
    for (const QChar c : line) {
        switch (c.script()) {
        case QChar::Script_Han:
        case QChar::Script_Hiragana:
        case QChar::Script_Katakana:
            return false;
        default:
            break;
        }
    }
    return true;
}

// The width for a line that may break between any two characters and is
// wider than limit: its lines about equally long, so that the last is not
// a lone character or two (a closing mark never starts a line, and takes
// the character before it along), with room for two more characters.
int evenlyWrapped(int width, int limit, const QFontMetrics& metrics) {
    if (width <= limit)
        return width;
    const int lines = (width + limit - 1) / limit;
    const int slack = 2 * metrics.horizontalAdvance(QChar(0x3042));
    return std::min(limit, (width + lines - 1) / lines + slack);
}

// Sizes the box to its text, as a native message box is: each label as
// wide as its widest line, so that a short message does not squeeze the
// explanation under it. A line that breaks between words wraps only beyond
// a comfortable reading width (which grows with the font); any other line
// only where it would not fit on the screen.
void sizeToText(QMessageBox& box) {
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
        const QFontMetrics metrics = label->fontMetrics();
        const int reading = std::min(limit, std::max(420, 60 * metrics.averageCharWidth()));
        int widest = 0;
        const QStringList lines = label->text().split(QLatin1Char('\n'));
        for (const QString& line : lines) {
            const int width = metrics.horizontalAdvance(line) + 1;
            widest =
                std::max(widest, breaksAtSpacesOnly(line) ? std::min(width, reading)
                                                          : evenlyWrapped(width, limit, metrics));
        }
        label->setMinimumWidth(widest);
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
    sizeToText(box);
    // The program's own OK, as on every alert: a standard button may carry
    // an icon that no other alert has.
    box.setDefaultButton(box.addButton(QStringLiteral("OK"), QMessageBox::AcceptRole));
    box.setWindowModality(Qt::ApplicationModal);
    box.exec();
}

DialogButton QtAlerts::showDialog(const MessageDialogSpec& spec) {
    auto* parent = qobject_cast<QWidget*>(spec.parent);
    QMessageBox box(parent);
    box.setIcon(iconOf(spec.icon));
    box.setText(withLineFeeds(spec.message));
    box.setInformativeText(withLineFeeds(spec.explanation));
    if (!spec.details.isEmpty()) {
        MessageBoxTexts::install();
        box.setDetailedText(spec.details); // plain text, behind "Show Details"
    }
    showAsText(box);
    sizeToText(box);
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
