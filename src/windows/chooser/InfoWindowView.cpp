#include "windows/chooser/InfoWindow.h"

// Filling the chooser window from its document record: name, icon, badge,
// version labels, the list, the height, the bubble and the Photoshop layout.

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>

#include <stdexcept>

#include "inspection/FileInfo.h"
#include "inspection/ProblemVersions.h"
#include "platform/qt/QtPicture.h"
#include "settings/Preferences.h"
#include "support/GetIconImage.h"
#include "support/widgets/ProgressWheel.h"
#include "support/widgets/myListBox.h"
#include "texts/Localized.h"
#include "windows/chooser/InfoWindowSupport.h"

using InfoWindowSupport::endsWithPdf;
using InfoWindowSupport::nativePathOf;
using InfoWindowSupport::sameText;
using InfoWindowSupport::sizedFont;

namespace {

// A tooltip shows its text as written: a name that looks like markup is
// not read as markup, and a long path is not wrapped.
QString plainToolTip(const QString& text) {
    return QStringLiteral("<p style='white-space:pre'>") + text.toHtmlEscaped() +
           QStringLiteral("</p>");
}

} // namespace

void InfoWindow::SetView(bool refreshOnly) {
    if (!theFileClass)
        throw std::logic_error("the chooser window has no document record");
    const FileClass& fc = *theFileClass;
    applyAnchors();

    // Every fill starts from the plain look: the standard text colour is the
    // window's own, so that it follows the light or dark appearance.
    auto setTextColor = [](QLabel* label, const QColor& color) {
        QPalette p = label->palette();
        p.setColor(QPalette::WindowText, color);
        label->setPalette(p);
    };
    m_LabelCreated->setPalette(QPalette());
    m_LabelSaved->setPalette(QPalette());
    m_LabelCreated->setFont(sizedFont(QApplication::font(), grown(17)));
    m_LabelSaved->setFont(sizedFont(QApplication::font(), grown(14)));
    m_IgnoreButton->hide();
    m_CheckBox2->setEnabled(true);

    // The stored width, the option settings and the Japanese label offsets
    // apply once: a refresh keeps what the user has changed since.
    if (!refreshOnly) {
        if (Localized::isJapanese()) {
            m_Label1->resize(m_Label1->width() - grown(44), m_Label1->height());
            m_Label2->resize(m_Label2->width() - grown(44), m_Label2->height());
            m_LabelCreated->move(m_LabelCreated->x() - grown(44), m_LabelCreated->y());
            m_LabelSaved->move(m_LabelSaved->x() - grown(44), m_LabelSaved->y());
        }
        resize(static_cast<int>(Preferences::pInfoWindowWidth), height());
        applyAnchors();
        const QSignalBlocker b1(m_CheckBox1);
        const QSignalBlocker b2(m_CheckBox2);
        const QSignalBlocker b3(m_CheckBox3);
        m_CheckBox1->setChecked(Preferences::pAllowOpeningInHigherVersion);
        m_CheckBox2->setChecked(Preferences::pAllowedToOpenInLowerVersion);
        m_CheckBox3->setChecked(Preferences::pActivateTheQuitButton);
    }

    m_fileName = fc.File.fileName();
    m_LabelFileName->setToolTip(plainToolTip(nativePathOf(fc.File)));
    showFileName();
    // Each picture is made at the size of its place, which grows with the
    // font, and drawn for the screen's resolution.
    const int iconSide = m_Canvas1->width();
    m_Canvas1->setPixmap(toIcon(GetIconImage::GetIcon(fc.File, iconSide))
                             .pixmap(QSize(iconSide, iconSide), devicePixelRatioF()));

    // The badge only ever appears: a refresh that no longer calls for one
    // keeps the earlier one.
    if (showAlertIcon) {
        const int badgeSide = m_Canvas2->width();
        PicturePtr badge;
        if (IsProblemVersion(fc.Determine_Created))
            badge = GetIconImage::GetAlertStopIcon(badgeSide);
        else if (fc.InfoWindowMode > 0)
            badge = GetIconImage::GetAlertCautionIcon(badgeSide);
        if (badge)
            m_Canvas2->setPixmap(
                toIcon(badge).pixmap(QSize(badgeSide, badgeSide), devicePixelRatioF()));
    }

    const QColor hintGrey(108, 108, 108);
    const bool isPhotoshop = sameText(fc.AppName, QStringLiteral("Photoshop"));
    if (fc.IsIllustratorFile) {
        if (fc.Determine_Created.isEmpty()) {
            m_LabelCreated->setText(Localized::Refer_to_the_more_info());
            setTextColor(m_LabelCreated, hintGrey);
            m_LabelCreated->setFont(sizedFont(QApplication::font(), grown(13)));
        } else {
            m_LabelCreated->setText(fc.AppName + QLatin1Char(' ') +
                                    FileInfo::VersionName(fc.Determine_Created) +
                                    QStringLiteral(" (") + fc.Determine_Created + QLatin1Char(')'));
        }
        if (fc.Determine_Saved.isEmpty()) {
            m_LabelSaved->setText(Localized::Refer_to_the_more_info());
            setTextColor(m_LabelSaved, hintGrey);
            m_LabelSaved->setFont(sizedFont(QApplication::font(), grown(13)));
            if (sameText(fc.Kind, QStringLiteral("EPS")) &&
                Preferences::pIsNotDetectEPSCompatibleVer)
                m_LabelSaved->setText(Localized::Turn_off_EPS_compatible_version_detection());
        } else {
            m_LabelSaved->setText(fc.AppName + QLatin1Char(' ') +
                                  FileInfo::VersionName(fc.Determine_Saved) + QStringLiteral(" (") +
                                  fc.Determine_Saved + QLatin1Char(')'));
        }
    } else if (isPhotoshop) {
        m_LabelCreated->setText(QStringLiteral("Photoshop"));
    }
    if (fc.IsSavedLowerVersion)
        setTextColor(m_LabelSaved, QColor(255, 0, 0));

    if (fc.IsTimeOut)
        m_IgnoreButton->show();

    if (fc.IsIllustratorFile)
        setListAppALLIllustrator(fc.Determine_Created);
    else if (isPhotoshop)
        setListAppALLPhotoshop();

    if (endsWithPdf(fc.File) && fc.IsIllustratorFile)
        m_CheckBox2->setEnabled(false);

    // Four rows fit the list at the smallest height; each further row makes
    // the window one row taller.
    const int h = m_Listbox1->defaultRowHeight();
    const int n = m_Listbox1->rowCount();
    int minimum = h + grown(360);
    if (n > 4)
        minimum = (h + grown(360)) + h * (n - 3) + grown(7);
    setWindowHeight(minimum + topHeight(), minimum + topHeight());

    removeAttachedWindow();
    runAttachedWindow();
    fitBubbleRoom();

    if (isPhotoshop)
        SetPhotoshopMode();
}

void InfoWindow::SetPhotoshopMode() {
    const std::vector<QWidget*> controls = {m_Listbox1,     m_QuitButton, m_ProgressWheel1,
                                            m_CancelButton, m_OpenButton, m_Separator1,
                                            m_CheckBox1,    m_CheckBox2,  m_CheckBox3};
    setBottomAnchor(controls, false);
    setWindowHeight(m_Separator1->y() + topHeight(), m_Separator1->y() + topHeight());
    setBottomAnchor(controls, true);
}

void InfoWindow::ShowOption(bool show, bool smooth) {
    Q_UNUSED(smooth); // the height changes at once: no animated resize here
    const std::vector<QWidget*> controls = {m_Listbox1,     m_QuitButton, m_ProgressWheel1,
                                            m_CancelButton, m_OpenButton, m_Separator1,
                                            m_CheckBox1,    m_CheckBox2,  m_CheckBox3};
    setBottomAnchor(controls, false);
    changeWindowHeight(show ? grown(114) : -grown(114));
    setBottomAnchor({m_Listbox1, m_QuitButton, m_ProgressWheel1, m_CancelButton, m_OpenButton,
                     m_CheckBox1, m_CheckBox2, m_CheckBox3},
                    true);
}

void InfoWindow::showFileName() {
    // A name too long for its label loses its middle to "…", so that its
    // start and its extension stay; the tooltip has the whole path.
    if (!m_LabelFileName)
        return;
    const QFontMetrics metrics(m_LabelFileName->font());
    m_LabelFileName->setText(
        metrics.elidedText(m_fileName, Qt::ElideMiddle, m_LabelFileName->contentsRect().width()));
}
