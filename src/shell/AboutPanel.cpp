/*
 * Builds the non-modal About window and keeps at most one of it open through ShowAboutPanel. The
 * constructor makes three centred labels (icon, name and version), each tagged with an object name
 * that the IconLabel, NameLabel and VersionLabel accessors later look up. A fixed-size vertical
 * layout sizes the window to those labels and to the width of its title. Closing the window
 * deletes it, and the weak pointer in ShowAboutPanel then reads null, so the next request builds a
 * fresh panel.
 */
#include "shell/AboutPanel.h"

#include <QFontMetrics>
#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

#include <algorithm>

#include "platform/AppHost.h"
#include "shell/ProgramInfo.h"
#include "texts/Localized.h"
#include "texts/LocalizedMenu.h"

namespace {

constexpr int kIconSize = 64;
// Room that a window manager's title bar takes beside the title (its
// buttons and margins), so that the title is never shortened.
constexpr int kTitleBarExtra = 160;

// Word wrap is off so that the fixed-size layout widens to fit each whole line instead of breaking
// it. The object name set here is the key the accessor methods search for.
QLabel* centredLabel(QWidget* parent, const QString& name) {
    auto* label = new QLabel(parent);
    label->setObjectName(name);
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(false);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return label;
}

} // namespace

AboutPanel::AboutPanel(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("AboutPanel"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    setWindowModality(Qt::NonModal);
    setWindowTitle(caption());

    auto* icon = centredLabel(this, QStringLiteral("IconLabel"));
    // The icon label drops the mouse selection that centredLabel gives every label.
    icon->setTextInteractionFlags(Qt::NoTextInteraction);
    const QIcon picture = ProgramInfo::icon();
    if (!picture.isNull())
        icon->setPixmap(picture.pixmap(QSize(kIconSize, kIconSize), devicePixelRatioF()));
    // The label keeps its 64 by 64 size even when no icon is available, so the layout looks the
    // same either way.
    icon->setFixedSize(kIconSize, kIconSize);

    auto* name = centredLabel(this, QStringLiteral("NameLabel"));
    QFont bold = name->font();
    bold.setBold(true);
    bold.setPointSizeF(bold.pointSizeF() * 1.3);
    name->setFont(bold);
    name->setText(AppHost::instance().executableName());

    auto* version = centredLabel(this, QStringLiteral("VersionLabel"));
    version->setText(versionText());

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(32, 24, 32, 28);
    layout->setSpacing(10);
    layout->addWidget(icon, 0, Qt::AlignHCenter);
    layout->addWidget(name);
    layout->addWidget(version);
    // The panel takes the size its texts and its title need, and no other.
    const QMargins margins = layout->contentsMargins();
    // The strut is the title's width plus the title bar's extra room, minus the side margins that
    // the layout adds back. For example, a 200 px title gives a 296 px strut, so the window is at
    // least 200 + 160 = 360 px wide.
    layout->addStrut(QFontMetrics(font()).horizontalAdvance(windowTitle()) + kTitleBarExtra -
                     margins.left() - margins.right());
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

QLabel* AboutPanel::IconLabel() const {
    return findChild<QLabel*>(QStringLiteral("IconLabel"));
}

QLabel* AboutPanel::NameLabel() const {
    return findChild<QLabel*>(QStringLiteral("NameLabel"));
}

QLabel* AboutPanel::VersionLabel() const {
    return findChild<QLabel*>(QStringLiteral("VersionLabel"));
}

QString AboutPanel::caption() {
    // The executable's name fills the caption's placeholder, so the menu item and the window title
    // always match.
    return LocalizedMenu::kAboutCaption().arg(AppHost::instance().executableName());
}

QString AboutPanel::versionText() {
    return Localized::kAboutVersion().arg(
        QStringLiteral("%1 (%2)").arg(ProgramInfo::shortVersion()).arg(ProgramInfo::kNonReleaseVersion));
}

AboutPanel* ShowAboutPanel() {
    // Held weakly: a closed panel deletes itself and the next request makes
    // a new one.
    static QPointer<AboutPanel> current;
    // The pointer reads null both before the first panel exists and after a panel has closed and
    // deleted itself.
    if (!current)
        current = new AboutPanel;
    current->show();
    current->raise();
    current->activateWindow();
    return current;
}
