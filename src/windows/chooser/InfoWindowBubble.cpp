#include "windows/chooser/InfoWindow.h"

// The warning bubble: which warning the document calls for, and the bubble
// that shows it above the document's icon.

#include <QApplication>
#include <QLabel>

#include <stdexcept>

#include "support/widgets/TextWidth.h"
#include "support/widgets/forNSColor.h"
#include "texts/Localized.h"
#include "windows/chooser/AttachedWindow.h"
#include "windows/chooser/InfoWindowSupport.h"

using InfoWindowSupport::sameText;

QPoint InfoWindow::bubbleAnchor() const {
    // The middle of the document icon's top edge: 13 pixels below the top of
    // the content area.
    return QPoint(m_Canvas1->x() + m_Canvas1->width() / 2, grown(13) + topHeight());
}

void InfoWindow::runAttachedWindow() {
    if (!theFileClass)
        throw std::logic_error("the chooser window has no document record");
    const FileClass& fc = *theFileClass;
    const QString& v = fc.Determine_Created;

    const QColor red = forNSColor::ColorToNSColor(QColor(178, 0, 2));
    const QColor darkGrey = forNSColor::ColorToNSColor(QColor(65, 65, 65));
    struct Message {
        QColor color;
        QString en1, en2, ja1, ja2;
    };
    Message msg;
    if (sameText(v, QStringLiteral("22.0.0"))) {
        msg = {red, QStringLiteral("This file is saved in CC 2018 (22.0.0)."),
               QStringLiteral("Please handle this carefully."),
               QStringLiteral("このファイルは CC 2018（22.0.0）で保存されています。"),
               QStringLiteral("慎重な取り扱いが必要です。")};
    } else if (sameText(v, QStringLiteral("25.3.1"))) {
        msg = {red, QStringLiteral("This file is saved in 2021 (25.3.1)."),
               QStringLiteral("Please handle this carefully."),
               QStringLiteral("このファイルは 2021（25.3.1）で保存されています。"),
               QStringLiteral("慎重な取り扱いが必要です。")};
    } else if (sameText(v, QStringLiteral("21.0.0")) || sameText(v, QStringLiteral("21.0.1")) ||
               sameText(v, QStringLiteral("21.0.2"))) {
        msg = {red, QStringLiteral("This file is saved in CC 2017 (") + v + QStringLiteral(")."),
               QStringLiteral("Beware the garbled of spot color name."),
               QStringLiteral("このファイルは CC 2017（") + v +
                   QStringLiteral("）で保存されています。"),
               QStringLiteral("特色名の文字化けに注意が必要です。")};
    } else {
        switch (fc.InfoWindowMode) {
        case kModeNoMatchingMinor:
            msg = {darkGrey, QStringLiteral("There is no Illustrator.app"),
                   QStringLiteral("with minor version matches"),
                   QStringLiteral("マイナーバージョンが一致している"),
                   QStringLiteral("Illustrator.app がありません")};
            break;
        case kModeNoMatchingMajor:
            msg = {darkGrey, QStringLiteral("There is no Illustrator.app"),
                   QStringLiteral("with major version matches"),
                   QStringLiteral("同じメジャーバージョンの"),
                   QStringLiteral("Illustrator.app がありません")};
            break;
        case kModeOtherVersionRunning:
            msg = {darkGrey, QStringLiteral("Another version of Illustrator.app"),
                   QStringLiteral("is already running"),
                   QStringLiteral("別バージョンの Illustrator.app が"),
                   QStringLiteral("起動しています")};
            break;
        case kModeVersionNotDetected:
            msg = {darkGrey, QStringLiteral("Version info"), QStringLiteral("cannot be detected"),
                   QStringLiteral("バージョン情報を"), QStringLiteral("検出できません")};
            break;
        case kModeCompatibleDowngraded:
            msg = {darkGrey, QStringLiteral("The compatible version"),
                   QStringLiteral("has been downgraded"), QStringLiteral("互換バージョンが"),
                   QStringLiteral("下げられています")};
            break;
        case kModeNotIllustratorFile:
            msg = {darkGrey, QStringLiteral("This file is"),
                   QStringLiteral("NOT an Illustrator file"),
                   QStringLiteral("Illustrator ファイル"), QStringLiteral("ではありません")};
            break;
        case kModeTimeLimitReached:
            msg = {darkGrey, QStringLiteral("Unable to detect version info"),
                   QStringLiteral("due to reaching the time limit"),
                   QStringLiteral("制限時間に達したので"),
                   QStringLiteral("バージョン情報を検出できませんでした")};
            break;
        case kModePdfWithEditingCapabilities:
            msg = {darkGrey, QStringLiteral("PDF with preserved"),
                   QStringLiteral("Illustrator Editing Capabilities"),
                   QStringLiteral("Illustrator 編集機能を"), QStringLiteral("保持した PDF です")};
            break;
        default:
            return; // no bubble; any current one stays
        }
    }
    const bool japanese = Localized::isJapanese();
    const QString text =
        japanese ? msg.ja1 + QLatin1Char('\r') + msg.ja2 : msg.en1 + QLatin1Char('\r') + msg.en2;
    showAttachedWindow(text, msg.color);
}

void InfoWindow::showAttachedWindow(const QString& text, const QColor& color) {
    removeAttachedWindow();

    QFont font = QApplication::font();
    font.setBold(true);
    font.setPixelSize(grown(12));
    // Each line is measured on its own; the widest sets the width, which
    // the window's own width bounds.
    double widest = 0;
    for (const QString& line : text.split(QLatin1Char('\r')))
        widest = qMax(widest, Globals::textWidth(line, font));
    constexpr int kViewMargin = 4;
    const int contentWidth =
        qMin(static_cast<int>(widest + 20), width() - 2 * kViewMargin - grown(8));

    auto* bubble =
        new AttachedWindow(this, text, color, font, contentWidth, grown(38), bubbleAnchor(), 1.0);
    bubble->setObjectName(QStringLiteral("WarningBubble"));
    bubble->setViewMargin(kViewMargin);
    bubble->setBorderWidth(0);
    bubble->setCornerRadius(4);
    bubble->setDrawsRoundCornerBesideArrow(true);
    bubble->setArrowBaseWidth(8);
    bubble->setArrowHeight(8);
    bubble->setHasArrow(true);
    bubble->setOpacity(0.9);
    m = bubble;
    // The window makes room for the bubble between its menu bar and its
    // controls, a few pixels below the bar.
    const int air = grown(4);
    setBubbleSpace(qMax(0, bubble->reach() + air - grown(13)));
    bubble->setTopLimit(m_barHeight + air);
    bubble->setAnchor(bubbleAnchor());
    bubble->raise();
    bubble->show();
}

void InfoWindow::removeAttachedWindow() {
    if (m) {
        AttachedWindow* bubble = m;
        m = nullptr;
        bubble->hide();
        bubble->deleteLater();
    }
}

void InfoWindow::closeAttachedWindow() {
    removeAttachedWindow();
}

void InfoWindow::fitBubbleRoom() {
    // Where the record has just been found to call for no bubble, its room
    // goes too. A bubble that is only away for a while (behind the details
    // sheet, which covers the room, or a dialog) keeps it, so that the
    // window does not jump twice.
    if (!m)
        setBubbleSpace(0);
}

int InfoWindow::topHeight() const {
    return m_barHeight + m_bubbleSpaceHeight;
}

void InfoWindow::setBubbleSpace(int height) {
    if (height == m_bubbleSpaceHeight)
        return;
    const int change = height - m_bubbleSpaceHeight;
    m_bubbleSpaceHeight = height;
    m_bubbleSpace->setFixedHeight(height);
    m_bubbleSpace->setVisible(height > 0);
    // The controls keep their places in the content below the room: the
    // window grows or shrinks by it.
    changeWindowHeight(change);
}
