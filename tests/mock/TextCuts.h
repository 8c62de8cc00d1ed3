#pragma once

// Which texts of a window its controls cut: a label, a button, a check box
// or an option whose text is wider or taller than the room its frame gives
// it. Header only: the widget suites use it, and the mock library links no
// widgets.

#include <QAbstractButton>
#include <QCheckBox>
#include <QFontMetrics>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QStringList>
#include <QStyle>
#include <QStyleOptionButton>

#include <string>
#include <vector>

namespace TextCuts {

namespace detail {

// The room the style gives a button's text, in its own coordinates.
inline QRect buttonTextRoom(const QAbstractButton* button) {
    QStyleOptionButton option;
    option.initFrom(button);
    option.text = button->text();
    option.icon = button->icon();
    option.iconSize = button->iconSize();
    QStyle::SubElement element = QStyle::SE_PushButtonContents;
    if (qobject_cast<const QCheckBox*>(button))
        element = QStyle::SE_CheckBoxContents;
    else if (qobject_cast<const QRadioButton*>(button))
        element = QStyle::SE_RadioButtonContents;
    return button->style()->subElementRect(element, &option, button);
}

inline QString shownText(QString text) {
    // A single "&" marks a mnemonic and takes no room.
    text.replace(QLatin1String("&&"), QString(QChar(1)));
    text.remove(QLatin1Char('&'));
    text.replace(QChar(1), QLatin1Char('&'));
    return text;
}

inline QString cutOf(const QWidget* widget, int wide, int tall) {
    if (wide <= 0 && tall <= 0)
        return {};
    return QStringLiteral("%1 \"%2\": %3 px too narrow, %4 px too low")
        .arg(widget->objectName().isEmpty() ? QString::fromLatin1(widget->metaObject()->className())
                                            : widget->objectName())
        .arg(qobject_cast<const QLabel*>(widget)
                 ? static_cast<const QLabel*>(widget)->text()
                 : static_cast<const QAbstractButton*>(widget)->text())
        .arg(std::max(wide, 0))
        .arg(std::max(tall, 0));
}

} // namespace detail

// The cut of each visible label and button in window, one line each; empty
// when every text shows whole.
inline QStringList in(const QWidget* window) {
    QStringList cuts;
    for (const QLabel* label : window->findChildren<QLabel*>()) {
        if (!label->isVisibleTo(window) || label->text().isEmpty() || !label->pixmap().isNull())
            continue;
        const QRect room = label->contentsRect();
        if (label->wordWrap()) {
            // A wrapping label needs the height its lines take at its width.
            const int tall = label->heightForWidth(label->width()) - label->height();
            if (const QString cut = detail::cutOf(label, 0, tall); !cut.isEmpty())
                cuts.append(cut);
            continue;
        }
        const QFontMetrics metrics(label->font());
        const QRect text =
            metrics.boundingRect(QRect(0, 0, 100000, 100000), Qt::AlignLeft, label->text());
        const QString cut =
            detail::cutOf(label, text.width() - room.width(), metrics.height() - room.height());
        if (!cut.isEmpty())
            cuts.append(cut);
    }
    for (const QAbstractButton* button : window->findChildren<QAbstractButton*>()) {
        if (!button->isVisibleTo(window) || button->text().isEmpty())
            continue;
        const QFontMetrics metrics(button->font());
        const QRect room = detail::buttonTextRoom(button);
        const QString text = detail::shownText(button->text());
        const QString cut = detail::cutOf(button, metrics.horizontalAdvance(text) - room.width(),
                                          metrics.height() - room.height());
        if (!cut.isEmpty())
            cuts.append(cut);
    }
    return cuts;
}

// The system fonts and languages the windows are tried in: the default
// 9 pt, and larger fonts, each in English and in Japanese.
struct FontCase {
    double points;
    bool japanese;
};

inline std::vector<FontCase> fontCases() {
    return {{9, false}, {9, true}, {11, false}, {11, true}, {14, false}, {14, true}};
}

// A test name for the case, e.g. "Japanese_11pt".
inline std::string nameOf(const FontCase& c) {
    return (c.japanese ? "Japanese_" : "English_") + std::to_string(int(c.points)) + "pt";
}

} // namespace TextCuts
