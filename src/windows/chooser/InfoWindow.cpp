#include "windows/chooser/InfoWindow.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFrame>
#include <QLabel>
#include <QMoveEvent>
#include <QPainter>
#include <QPushButton>
#include <QResizeEvent>
#include <QSignalBlocker>
#include <QWindow>

#include <algorithm>
#include <exception>
#include <stdexcept>

#include "catalogue/IllustratorApp.h"
#include "catalogue/PhotoshopApp.h"
#include "catalogue/RunningBundles.h"
#include "catalogue/ShellPath.h"
#include "catalogue/VersionText.h"
#include "inspection/FileInfo.h"
#include "inspection/ProblemVersions.h"
#include "inspection/TextNumbers.h"
#include "platform/Alerts.h"
#include "platform/AppHost.h"
#include "platform/Clock.h"
#include "platform/Keyboard.h"
#include "platform/Scripts.h"
#include "platform/Shell.h"
#include "settings/Preferences.h"
#include "shell/MainMenuBar.h"
#include "support/GetIconImage.h"
#include "support/Globals.h"
#include "support/MyGlobal.h"
#include "support/StringEx.h"
#include "support/widgets/ProgressWheel.h"
#include "support/widgets/QtPicture.h"
#include "support/widgets/TextWidth.h"
#include "support/widgets/WindowEx.h"
#include "support/widgets/forNSColor.h"
#include "texts/Localized.h"
#include "texts/LocalizedMI.h"
#include "texts/LocalizedMenu.h"
#include "texts/MyGlobalTexts.h"
#include "windows/chooser/AttachedWindow.h"
#include "windows/chooser/myListBox.h"
#include "windows/details/MoreInfoSheet.h"

namespace {

constexpr int kWidth = 460;
constexpr int kHeight = 400;
constexpr int kMaximumHeight = 32000;
// Waiting for a version to quit: about five seconds in ticks of 1/60 s,
// testing its running state every half second.
constexpr qint64 kQuitWaitTicks = 300;
constexpr double kQuitPollSeconds = 0.5;

// Sizes are given in points as on the original system, where a point is a
// pixel at standard resolution.
QFont sizedFont(QFont font, int points) {
    font.setPixelSize(points);
    return font;
}

QFont smallSystemFont() {
    return sizedFont(QApplication::font(), 11);
}

// The major of a version text: the number at the start of its part before
// the first ".", truncated; 0 when it does not begin with a number.
qint64 majorOf(const QString& version) {
    return TextNumbers::LeadingInteger(VersionText::majorPart(version));
}

// The version's first three dot fields, missing ones empty.
QString firstThreeFields(const QString& version) {
    QStringList parts = version.split(QLatin1Char('.'));
    while (parts.size() < 3)
        parts.append(QString());
    return QStringList(parts.mid(0, 3)).join(QLatin1Char('.'));
}

bool endsWithPdf(const QFileInfo& file) {
    return file.fileName().right(4).compare(QStringLiteral(".pdf"), Qt::CaseInsensitive) == 0;
}

bool sameText(const QString& a, const QString& b) {
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

QString folderNameOf(const QFileInfo& bundle) {
    return QFileInfo(bundle.absolutePath()).fileName();
}

QString nativePathOf(const QFileInfo& file) {
    return QDir::toNativeSeparators(file.absoluteFilePath());
}

// A tooltip shows its text as written: a name that looks like markup is
// not read as markup, and a long path is not wrapped.
QString plainToolTip(const QString& text) {
    return QStringLiteral("<p style='white-space:pre'>") + text.toHtmlEscaped() +
           QStringLiteral("</p>");
}

bool exists(const QFileInfo& file) {
    return !file.filePath().isEmpty() && QFileInfo::exists(file.absoluteFilePath());
}

} // namespace

InfoWindow::InfoWindow(QWidget* parent) : QDialog(parent) {
    Layout();
    CreateControls();
    Event_Opening();
}

InfoWindow::~InfoWindow() {
    removeAttachedWindow();
}

// ---------------------------------------------------------------- frame

void InfoWindow::Layout() {
    setWindowTitle(Localized::kNotificationWindowTitle());
    // A movable modal window: a title bar, no close, minimise or zoom button.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setSizeGripEnabled(false);
    m_content = TheMainMenuBar().installOn(this);
    m_barHeight = MainMenuBar::barHeight(this);
    resize(kWidth, kHeight + m_barHeight);
    setMinimumSize(kWidth, kHeight + m_barHeight);
    setMaximumSize(kWidth, kMaximumHeight);
    m_layoutSize = size();
}

void InfoWindow::place(QWidget* control, int left, int top, int width, int height, bool anchorLeft,
                       bool anchorTop, bool anchorRight, bool anchorBottom) {
    control->setGeometry(left, top, width, height);
    m_anchors.push_back({control, anchorLeft, anchorTop, anchorRight, anchorBottom});
}

void InfoWindow::CreateControls() {
    m_buttonFont = QApplication::font();

    m_Listbox1 = new myListBox(m_content);
    m_Listbox1->setObjectName(QStringLiteral("Listbox1"));
    m_Listbox1->setColumnCount(3);
    m_Listbox1->setColumnWidths(QStringLiteral("*,70,100"));
    m_Listbox1->setHasHeader(false);
    m_Listbox1->setDefaultRowHeight(26);
    m_Listbox1->setHasBorder(true);
    place(m_Listbox1, 20, 94, 420, 131, true, true, true, true);
    m_Listbox1->PaintCellText = [this](QPainter& g, int row, int column, int x, int y) {
        return Listbox1_PaintCellText(g, row, column, x, y);
    };
    m_Listbox1->CellPressed = [this](int row, int column, int x, int y) {
        return Listbox1_CellPressed(row, column, x, y);
    };
    connect(m_Listbox1, &myListBox::SelectionChanged, this,
            [this] { guarded([this] { Listbox1_SelectionChanged(); }); });
    connect(m_Listbox1, &myListBox::DoublePressed, this,
            [this] { guarded([this] { Listbox1_DoublePressed(); }); });

    auto button = [this](const QString& name, const QString& caption) {
        auto* b = new QPushButton(caption, m_content);
        b->setObjectName(name);
        b->setAutoDefault(false);
        return b;
    };

    m_OpenButton = button(QStringLiteral("OpenButton"), Localized::kOpen());
    m_OpenButton->setEnabled(false);
    place(m_OpenButton, 300, 236, 140, 20, false, false, true, true);
    connect(m_OpenButton, &QPushButton::clicked, this,
            [this] { guarded([this] { OpenButton_Pressed(); }); });

    m_CancelButton = button(QStringLiteral("CancelButton"), Localized::kCancel());
    place(m_CancelButton, 195, 237, 93, 20, false, false, true, true);
    connect(m_CancelButton, &QPushButton::clicked, this,
            [this] { guarded([this] { CancelButton_Pressed(); }); });

    auto canvas = [this](const QString& name) {
        auto* c = new QLabel(m_content);
        c->setObjectName(name);
        c->setAttribute(Qt::WA_TranslucentBackground);
        c->setFocusPolicy(Qt::NoFocus);
        c->setAlignment(Qt::AlignCenter);
        return c;
    };
    m_Canvas1 = canvas(QStringLiteral("Canvas1"));
    place(m_Canvas1, 17, 13, 46, 46, true, true, false, false);
    m_Canvas2 = canvas(QStringLiteral("Canvas2"));
    place(m_Canvas2, 14, 32, 32, 32, true, true, false, false);

    auto label = [this](const QString& name, const QString& text, Qt::Alignment alignment) {
        auto* l = new QLabel(text, m_content);
        l->setObjectName(name);
        l->setAlignment(alignment | Qt::AlignVCenter);
        l->setTextInteractionFlags(Qt::NoTextInteraction);
        l->setWordWrap(false);
        // File names and version texts come from outside: never markup.
        l->setTextFormat(Qt::PlainText);
        return l;
    };

    m_LabelFileName = label(QStringLiteral("LabelFileName"), QString(), Qt::AlignLeft);
    place(m_LabelFileName, 69, 8, 292, 20, true, true, true, false);

    m_LabelCreated = label(QStringLiteral("LabelCreated"), QString(), Qt::AlignLeft);
    m_LabelCreated->setFont(sizedFont(QApplication::font(), 17));
    place(m_LabelCreated, 145, 38, 312, 20, true, true, true, false);

    m_Separator2 = new QFrame(m_content);
    m_Separator2->setObjectName(QStringLiteral("Separator2"));
    m_Separator2->setFrameShape(QFrame::HLine);
    m_Separator2->setFrameShadow(QFrame::Sunken);
    place(m_Separator2, 67, 26, 298, 6, true, true, true, false);

    m_Label1 = label(QStringLiteral("Label1"), Localized::kLabel_CreatedVersion(), Qt::AlignRight);
    place(m_Label1, 44, 38, 94, 20, true, true, false, false);

    m_MoreButton = button(QStringLiteral("MoreButton"), Localized::kMoreInfo());
    m_MoreButton->setFont(smallSystemFont());
    place(m_MoreButton, 370, 12, 70, 20, false, true, true, false);
    connect(m_MoreButton, &QPushButton::clicked, this,
            [this] { guarded([this] { MoreButton_Pressed(); }); });

    m_QuitButton = button(QStringLiteral("QuitButton"), LocalizedMenu::kQuit());
    m_QuitButton->setEnabled(false);
    place(m_QuitButton, 20, 236, 136, 20, true, false, false, true);
    connect(m_QuitButton, &QPushButton::clicked, this,
            [this] { guarded([this] { QuitButton_Pressed(); }); });

    // The same turning wheel as the details sheet's.
    m_ProgressWheel1 = new ProgressWheel(m_content);
    m_ProgressWheel1->setObjectName(QStringLiteral("ProgressWheel1"));
    m_ProgressWheel1->hide();
    place(m_ProgressWheel1, 161, 240, 16, 16, true, false, false, true);

    m_Separator1 = new QFrame(m_content);
    m_Separator1->setObjectName(QStringLiteral("Separator1"));
    m_Separator1->setFrameShape(QFrame::HLine);
    m_Separator1->setFrameShadow(QFrame::Sunken);
    place(m_Separator1, 20, 278, 420, 4, true, false, true, true);

    auto checkBox = [this](const QString& name, const QString& caption) {
        auto* c = new QCheckBox(caption, m_content);
        c->setObjectName(name);
        return c;
    };
    m_CheckBox1 = checkBox(QStringLiteral("CheckBox1"), Localized::kInfoCheck0());
    place(m_CheckBox1, 20, 322, 420, 20, true, false, true, true);
    connect(m_CheckBox1, &QCheckBox::toggled, this,
            [this] { guarded([this] { CheckBox1_ValueChanged(); }); });
    m_CheckBox2 = checkBox(QStringLiteral("CheckBox2"), Localized::kInfoCheck1());
    place(m_CheckBox2, 20, 294, 420, 20, true, false, true, true);
    connect(m_CheckBox2, &QCheckBox::toggled, this,
            [this] { guarded([this] { CheckBox2_ValueChanged(); }); });
    m_CheckBox3 = checkBox(QStringLiteral("CheckBox3"), Localized::kInfoCheck2());
    place(m_CheckBox3, 20, 350, 248, 20, true, false, true, true);
    connect(m_CheckBox3, &QCheckBox::toggled, this,
            [this] { guarded([this] { CheckBox3_ValueChanged(); }); });

    m_Label2 = label(QStringLiteral("Label2"), Localized::kLabel_SavedVersion(), Qt::AlignRight);
    place(m_Label2, 44, 65, 94, 20, true, true, false, false);

    m_LabelSaved = label(QStringLiteral("LabelSaved"), QString(), Qt::AlignLeft);
    m_LabelSaved->setFont(sizedFont(QApplication::font(), 14));
    place(m_LabelSaved, 145, 65, 311, 20, true, true, true, false);

    m_IgnoreButton =
        button(QStringLiteral("IgnoreButton"), MyGlobal::kDetect_Info_without_Limiting_Read_Size());
    m_IgnoreButton->setFont(smallSystemFont());
    // Raised above the compatible-version label it may cover in Japanese.
    m_IgnoreButton->setAutoFillBackground(true);
    m_IgnoreButton->hide();
    place(m_IgnoreButton, 276, 350, 164, 20, false, false, true, true);
    connect(m_IgnoreButton, &QPushButton::clicked, this,
            [this] { guarded([this] { IgnoreButton_Pressed(); }); });

    // Tab order follows creation order.
    QWidget* previous = nullptr;
    for (QWidget* control :
         {static_cast<QWidget*>(m_Listbox1), static_cast<QWidget*>(m_OpenButton),
          static_cast<QWidget*>(m_CancelButton), static_cast<QWidget*>(m_MoreButton),
          static_cast<QWidget*>(m_QuitButton), static_cast<QWidget*>(m_CheckBox1),
          static_cast<QWidget*>(m_CheckBox2), static_cast<QWidget*>(m_CheckBox3),
          static_cast<QWidget*>(m_IgnoreButton)}) {
        if (previous)
            setTabOrder(previous, control);
        previous = control;
    }

    Listbox1_Opening();
}

void InfoWindow::Event_Opening() {
    m_fileName.clear();
    m_LabelFileName->setText(QString());
    m_LabelCreated->setText(QString());
    m_LabelSaved->setText(QString());
    // The button keeps its place beside "Activate the Quit Button" in every
    // language: moved up to the compatible version's row, as the Japanese
    // layout once had it, it covered that row's text ("EPS の互換バージョン
    // 検出はオフです", or the version itself) whenever a reading timed out.
    WindowEx::AdjustWindow(this);
    applyAnchors();
}

void InfoWindow::Event_Closing() {
    Preferences::pInfoWindowWidth = width();
}

InfoWindow::Anchor* InfoWindow::anchorOf(const QWidget* control) {
    for (Anchor& a : m_anchors)
        if (a.control == control)
            return &a;
    return nullptr;
}

bool InfoWindow::isAnchoredToBottom(const QWidget* control) const {
    for (const Anchor& a : m_anchors)
        if (a.control == control)
            return a.bottom;
    return false;
}

void InfoWindow::setBottomAnchor(const std::vector<QWidget*>& controls, bool on) {
    applyAnchors();
    for (QWidget* control : controls)
        if (Anchor* a = anchorOf(control))
            a->bottom = on;
}

void InfoWindow::applyAnchors() {
    const QSize now = size();
    const int dx = now.width() - m_layoutSize.width();
    const int dy = now.height() - m_layoutSize.height();
    m_layoutSize = now;
    if (dx == 0 && dy == 0)
        return;
    for (const Anchor& a : m_anchors) {
        QRect r = a.control->geometry();
        if (a.left && a.right)
            r.setWidth(r.width() + dx);
        else if (a.right)
            r.moveLeft(r.left() + dx);
        if (a.top && a.bottom)
            r.setHeight(r.height() + dy);
        else if (a.bottom)
            r.moveTop(r.top() + dy);
        a.control->setGeometry(r);
    }
}

void InfoWindow::setWindowHeight(int height) {
    resize(width(), height);
    applyAnchors();
    if (m)
        m->setAnchor(bubbleAnchor());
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

void InfoWindow::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    applyAnchors();
    showFileName();
    if (m)
        m->setAnchor(bubbleAnchor());
}

void InfoWindow::moveEvent(QMoveEvent* event) {
    QDialog::moveEvent(event);
    if (m)
        m->reposition();
}

void InfoWindow::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // The show event comes before the window is mapped. A bubble mapped now
    // would reach the window manager before its owner and be stacked below
    // it: it appears when the window is on screen (see eventFilter).
    if (QWindow* native = windowHandle(); native && !m_watchingExposure) {
        native->installEventFilter(this);
        m_watchingExposure = true;
    }
    showBubbleIfOnScreen();
}

bool InfoWindow::eventFilter(QObject* watched, QEvent* event) {
    if (watched == windowHandle() && event->type() == QEvent::Expose)
        showBubbleIfOnScreen();
    // The details sheet has gone from the screen: the bubble may come back.
    if (event->type() == QEvent::Hide && qobject_cast<MoreInfoSheet*>(watched))
        showBubbleIfOnScreen();
    return QDialog::eventFilter(watched, event);
}

bool InfoWindow::event(QEvent* event) {
    // Brought to the front (a click, the window menu): the bubble comes
    // along, above it.
    if (event->type() == QEvent::WindowActivate && m && m->isVisible())
        m->raise();
    return QDialog::event(event);
}

bool InfoWindow::hasOpenSheet() const {
    const QList<MoreInfoSheet*> sheets = findChildren<MoreInfoSheet*>(Qt::FindDirectChildrenOnly);
    return std::any_of(sheets.begin(), sheets.end(),
                       [](const MoreInfoSheet* sheet) { return sheet->isVisible(); });
}

void InfoWindow::showBubbleIfOnScreen() {
    // Not while the details sheet hangs from the window: a window manager
    // that loses the focused sheet hands the focus to the window mapped
    // last, and a bubble, which takes no keys, would leave the chooser
    // without the keyboard. The bubble comes when the sheet has gone.
    if (!m || !isVisible() || !windowHandle() || !windowHandle()->isExposed() || hasOpenSheet())
        return;
    m->reposition();
    if (!m->isVisible()) {
        // A window manager minimises the bubble along with its window. Shown
        // again still marked minimised, the bubble would ask to be minimised,
        // and the manager would take the window down with it: a minimised
        // chooser could never be brought back.
        m->setWindowState(m->windowState() & ~Qt::WindowMinimized);
        m->show();
        m->raise();
    }
}

void InfoWindow::hideEvent(QHideEvent* event) {
    // The bubble never outlives the window on screen.
    if (m)
        m->hide();
    QDialog::hideEvent(event);
}

int InfoWindow::ShowModal() {
    // While the window is open the user may start or quit any version.
    const RunningBundles::Interruption interruption;
    setWindowModality(Qt::ApplicationModal);
    return exec();
}

void InfoWindow::closeWindow(int result) {
    done(result);
}

void InfoWindow::done(int result) {
    if (!m_closing) {
        m_closing = true;
        Event_Closing();
        removeAttachedWindow();
        m_closing = false;
    }
    QDialog::done(result);
}

void InfoWindow::reject() {
    // Escape, and a close request from the window manager, act as Cancel.
    guarded([this] { CancelButton_Pressed(); });
}

// A failure inside a control's handler must not leave through the event
// loop: it is shown as a message and the window stays as it is.
template <class Handler> void InfoWindow::guarded(Handler handler) {
    try {
        handler();
    } catch (const std::exception& error) {
        Alerts::instance().messageBox(QString::fromLocal8Bit(error.what()));
    }
}

// ---------------------------------------------------------------- view

void InfoWindow::SetView(bool refreshOnly) {
    if (!theFileClass)
        throw std::logic_error("the chooser window has no document record");
    const FileClass& fc = *theFileClass;
    applyAnchors();

    // 1. Reset.
    // The standard text colour is the window's own, so that it follows the
    // light or dark appearance.
    auto setTextColor = [](QLabel* label, const QColor& color) {
        QPalette p = label->palette();
        p.setColor(QPalette::WindowText, color);
        label->setPalette(p);
    };
    m_LabelCreated->setPalette(QPalette());
    m_LabelSaved->setPalette(QPalette());
    m_LabelCreated->setFont(sizedFont(QApplication::font(), 17));
    m_LabelSaved->setFont(sizedFont(QApplication::font(), 14));
    m_IgnoreButton->hide();
    m_CheckBox2->setEnabled(true);

    // 2. First fill only.
    if (!refreshOnly) {
        if (Localized::isJapanese()) {
            m_Label1->resize(m_Label1->width() - 44, m_Label1->height());
            m_Label2->resize(m_Label2->width() - 44, m_Label2->height());
            m_LabelCreated->move(m_LabelCreated->x() - 44, m_LabelCreated->y());
            m_LabelSaved->move(m_LabelSaved->x() - 44, m_LabelSaved->y());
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

    // 3-4. Name and icon.
    m_fileName = fc.File.fileName();
    m_LabelFileName->setToolTip(plainToolTip(nativePathOf(fc.File)));
    showFileName();
    m_Canvas1->setPixmap(toIcon(GetIconImage::GetIcon(fc.File, 46)).pixmap(QSize(46, 46)));

    // 5. Badge.
    if (showAlertIcon) {
        if (IsProblemVersion(fc.Determine_Created)) {
            m_Canvas2->setPixmap(toIcon(GetIconImage::GetAlertStopIcon(32)).pixmap(QSize(32, 32)));
            m_alertIconKind = QStringLiteral("stop");
        } else if (fc.InfoWindowMode > 0) {
            m_Canvas2->setPixmap(
                toIcon(GetIconImage::GetAlertCautionIcon(32)).pixmap(QSize(32, 32)));
            m_alertIconKind = QStringLiteral("caution");
        }
    }

    // 6-7. Version labels.
    const QColor hintGrey(108, 108, 108);
    const bool isPhotoshop = sameText(fc.AppName, QStringLiteral("Photoshop"));
    if (fc.IsIllustratorFile) {
        if (fc.Determine_Created.isEmpty()) {
            m_LabelCreated->setText(Localized::Refer_to_the_more_info());
            setTextColor(m_LabelCreated, hintGrey);
            m_LabelCreated->setFont(sizedFont(QApplication::font(), 13));
        } else {
            m_LabelCreated->setText(fc.AppName + QLatin1Char(' ') +
                                    FileInfo::VersionName(fc.Determine_Created) +
                                    QStringLiteral(" (") + fc.Determine_Created + QLatin1Char(')'));
        }
        if (fc.Determine_Saved.isEmpty()) {
            m_LabelSaved->setText(Localized::Refer_to_the_more_info());
            setTextColor(m_LabelSaved, hintGrey);
            m_LabelSaved->setFont(sizedFont(QApplication::font(), 13));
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

    // 8. Re-read button after a time-out.
    if (fc.IsTimeOut)
        m_IgnoreButton->show();

    // 9. The list.
    if (fc.IsIllustratorFile)
        setListAppALLIllustrator(fc.Determine_Created);
    else if (isPhotoshop)
        setListAppALLPhotoshop();

    // 10.
    if (endsWithPdf(fc.File) && fc.IsIllustratorFile)
        m_CheckBox2->setEnabled(false);

    // 11. Height by the number of rows.
    const int h = m_Listbox1->defaultRowHeight();
    const int n = m_Listbox1->rowCount();
    int minimum = h + 360;
    if (n > 4)
        minimum = (h + 360) + h * (n - 3) + 7;
    setMinimumHeight(minimum + m_barHeight);
    setWindowHeight(minimum + m_barHeight);

    // 12. Bubble.
    removeAttachedWindow();
    runAttachedWindow();

    // 13.
    if (isPhotoshop)
        SetPhotoshopMode();
}

void InfoWindow::SetPhotoshopMode() {
    const std::vector<QWidget*> controls = {m_Listbox1,     m_QuitButton, m_ProgressWheel1,
                                            m_CancelButton, m_OpenButton, m_Separator1,
                                            m_CheckBox1,    m_CheckBox2,  m_CheckBox3};
    setBottomAnchor(controls, false);
    setMinimumHeight(m_Separator1->y() + m_barHeight);
    setWindowHeight(m_Separator1->y() + m_barHeight);
    setBottomAnchor(controls, true);
}

void InfoWindow::ShowOption(bool show, bool smooth) {
    Q_UNUSED(smooth); // the height changes at once: no animated resize here
    const std::vector<QWidget*> controls = {m_Listbox1,     m_QuitButton, m_ProgressWheel1,
                                            m_CancelButton, m_OpenButton, m_Separator1,
                                            m_CheckBox1,    m_CheckBox2,  m_CheckBox3};
    setBottomAnchor(controls, false);
    const int change = show ? 114 : -114;
    // Raising the minimum may already stretch the window: aim at the height
    // it had before.
    const int target = height() + change;
    setMinimumHeight(minimumHeight() + change);
    setWindowHeight(target);
    setBottomAnchor({m_Listbox1, m_QuitButton, m_ProgressWheel1, m_CancelButton, m_OpenButton,
                     m_CheckBox1, m_CheckBox2, m_CheckBox3},
                    true);
}

// ---------------------------------------------------------------- list

bool InfoWindow::isRowOpenable(int row) const {
    const QVariant flag = m_Listbox1->cellTagAt(row, 1);
    return flag.typeId() == QMetaType::Bool && flag.toBool();
}

void InfoWindow::setListAppALLIllustrator(const QString& created) {
    m_Listbox1->removeAllRows();
    if (!theFileClass->IsIllustratorFile)
        return;

    const qint64 createdMajor = majorOf(created);
    const qint64 compatibleMajor = majorOf(theFileClass->Determine_Saved);
    const IllustratorApp::AppClassPtr oldest = IllustratorApp::getMinimumVerAppClass();
    const qint64 oldestMajor = oldest ? majorOf(oldest->version) : 0;

    IllustratorApp::getAppALLRefresh();
    if (IllustratorApp::AppClassALLIncludeBeta.isEmpty())
        return;

    const bool isPdf = endsWithPdf(theFileClass->File);
    int matchRow = -1;
    for (const IllustratorApp::AppClassPtr& app : IllustratorApp::AppClassALLIncludeBeta) {
        const qint64 rowMajor = majorOf(app->version);
        const int row = m_Listbox1->addRow(folderNameOf(app->appPackege));
        m_Listbox1->setCellToolTipAt(row, 0, plainToolTip(nativePathOf(app->appPackege)));
        m_Listbox1->setRowImageAt(row, toIcon(app->icon));
        m_Listbox1->setCellTextAt(row, 1, app->version);
        if (IllustratorApp::IsWillBootApp(app->appPackege))
            m_Listbox1->setCellTextAt(row, 2, Localized::kWillBoot());
        if (app->isbooted)
            m_Listbox1->setCellTextAt(row, 2, Localized::kBooted());
        m_Listbox1->setCellTagAt(row, 0, QVariant::fromValue(app));

        const QString folder = m_Listbox1->cellTextAt(row, 0);
        if (StringEx::IsInStr(folder, QStringLiteral("Beta")) ||
            StringEx::IsInStr(folder, QStringLiteral("Prerelease"))) {
            m_Listbox1->setCellTagAt(row, 1, false);
            continue;
        }

        bool openable = Preferences::pAllowOpeningInHigherVersion ? rowMajor >= createdMajor
                                                                  : rowMajor == createdMajor;
        if (Preferences::pAllowedToOpenInLowerVersion && compatibleMajor > 0 &&
            compatibleMajor <= createdMajor && compatibleMajor <= rowMajor &&
            rowMajor <= createdMajor)
            openable = true;
        if (createdMajor < oldestMajor)
            openable = true;

        if (sameText(firstThreeFields(app->version), created))
            matchRow = row;
        if (isPdf && matchRow == -1)
            openable = false;
        m_Listbox1->setCellTagAt(row, 1, openable);
    }

    int selected = matchRow;
    if (matchRow != -1 && m_Listbox1->cellTextAt(matchRow, 1) == QStringLiteral("22.0.0"))
        selected = -1;
    m_Listbox1->setSelectedRowIndex(selected);
    m_Listbox1->scrollToFirstRow();
}

void InfoWindow::setListAppALLPhotoshop() {
    m_Listbox1->removeAllRows();
    PhotoshopApp::getAppALLRefresh();
    if (PhotoshopApp::AppClassALL.isEmpty())
        return;
    int runningRow = -1;
    for (const PhotoshopApp::AppClassPtr& app : PhotoshopApp::AppClassALL) {
        const int row = m_Listbox1->addRow(folderNameOf(app->appPackege));
        m_Listbox1->setCellToolTipAt(row, 0, plainToolTip(nativePathOf(app->appPackege)));
        m_Listbox1->setRowImageAt(row, toIcon(app->icon));
        m_Listbox1->setCellTextAt(row, 1, app->version);
        if (app->isbooted)
            m_Listbox1->setCellTextAt(row, 2, Localized::kBooted());
        m_Listbox1->setCellTagAt(row, 0, QVariant::fromValue(app));
        m_Listbox1->setCellTagAt(row, 1, true);
        if (app->isbooted)
            runningRow = row;
    }
    m_Listbox1->setSelectedRowIndex(runningRow);
    m_Listbox1->scrollToFirstRow();
}

void InfoWindow::ListRowSelectedRun(int row) {
    // 1. Reset.
    m_OpenButton->setFont(m_buttonFont);
    m_QuitButton->setFont(m_buttonFont);
    m_OpenButton->setEnabled(false);
    m_QuitButton->setEnabled(false);
    m_OpenButton->setText(Localized::kOpen());
    m_QuitButton->setText(LocalizedMenu::kQuit());
    m_QuitButton->setDefault(false);
    m_OpenButton->setDefault(true);

    if (row == -1)
        return;

    const bool openable = isRowOpenable(row);
    const QString state = m_Listbox1->cellTextAt(row, 2);
    m_OpenButton->setEnabled(openable);
    if (!state.isEmpty())
        m_QuitButton->setEnabled(true);
    if (!openable)
        m_QuitButton->setEnabled(false);

    QString name;
    if (theFileClass && theFileClass->IsIllustratorFile) {
        name = FileInfo::VersionName(m_Listbox1->cellTextAt(row, 1));
    } else {
        const auto ps = m_Listbox1->cellTagAt(row, 0).value<PhotoshopApp::AppClassPtr>();
        // A list still holding Illustrator rows (the record changed kind)
        // names the row by its folder.
        name = ps ? PhotoshopApp::getAppName(ps) : m_Listbox1->cellTextAt(row, 0);
    }

    const bool japanese = Localized::isJapanese();
    if (m_OpenButton->isEnabled()) {
        if (japanese) {
            m_OpenButton->setText(name + QStringLiteral(" で開く"));
        } else {
            m_OpenButton->setFont(sizedFont(m_buttonFont, 12));
            m_OpenButton->setText(QStringLiteral("Open with ") + name);
        }
    }
    if (m_QuitButton->isEnabled()) {
        if (state == Localized::kBooted())
            m_QuitButton->setText(japanese ? name + QStringLiteral(" を終了")
                                           : QStringLiteral("Quit ") + name);
        if (state == Localized::kWillBoot()) {
            m_QuitButton->setText(Localized::kCancelBoot());
            if (japanese)
                m_QuitButton->setFont(sizedFont(m_buttonFont, 12));
        }
    }

    if (Preferences::pActivateTheQuitButton) {
        m_OpenButton->setDefault(false);
        m_QuitButton->setDefault(true);
    } else {
        m_QuitButton->setDefault(false);
        m_OpenButton->setDefault(true);
    }
}

void InfoWindow::Listbox1_Opening() {
    m_Listbox1->setColumnAlignmentAt(1, Qt::AlignHCenter);
    m_Listbox1->setColumnAlignmentAt(2, Qt::AlignHCenter);
}

void InfoWindow::Listbox1_SelectionChanged() {
    ListRowSelectedRun(m_Listbox1->selectedRowIndex());
}

bool InfoWindow::Listbox1_CellPressed(int row, int, int, int) {
    if (row != m_Listbox1->selectedRowIndex())
        guarded([this, row] { ListRowSelectedRun(row); });
    return false;
}

bool InfoWindow::Listbox1_PaintCellText(QPainter& g, int row, int, int, int) {
    if (!m_Listbox1->isRowSelected(row) && !isRowOpenable(row)) {
        g.setPen(myListBox::IsDarkAppearance(m_Listbox1) ? QColor(102, 102, 102)
                                                         : QColor(153, 153, 153));
    }
    return false;
}

void InfoWindow::CheckBox1_ValueChanged() {
    Preferences::pAllowOpeningInHigherVersion = m_CheckBox1->isChecked();
    setListAppALLIllustrator(theFileClass->Determine_Created);
    m_Listbox1->redrawAllCells();
}

void InfoWindow::CheckBox2_ValueChanged() {
    Preferences::pAllowedToOpenInLowerVersion = m_CheckBox2->isChecked();
    setListAppALLIllustrator(theFileClass->Determine_Created);
    m_Listbox1->redrawAllCells();
}

void InfoWindow::CheckBox3_ValueChanged() {
    Preferences::pActivateTheQuitButton = m_CheckBox3->isChecked();
    m_Listbox1->setSelectedRowIndex(m_Listbox1->selectedRowIndex());
}

// ---------------------------------------------------------------- opening

void InfoWindow::OpenButton_Pressed() {
    OpenFile(m_Listbox1->selectedRowIndex());
}

void InfoWindow::Listbox1_DoublePressed() {
    if (!Keyboard::instance().commandKey())
        return;
    const int row = m_Listbox1->selectedRowIndex();
    if (row == -1)
        return;
    if (m_OpenButton->isEnabled() || Keyboard::instance().optionKey())
        OpenFile(row);
}

void InfoWindow::CancelButton_Pressed() {
    m_Listbox1->setSelectedRowIndex(-1);
    closeWindow(QDialog::Rejected);
}

void InfoWindow::OpenFile(int row) {
    if (row == -1) {
        closeWindow(QDialog::Rejected);
        return;
    }
    try {
        const FileClass& fc = *theFileClass;
        if (!fc.IsIllustratorFile) {
            if (sameText(fc.AppName, QStringLiteral("Photoshop"))) {
                const auto ps = m_Listbox1->cellTagAt(row, 0).value<PhotoshopApp::AppClassPtr>();
                if (!ps)
                    throw std::runtime_error("row without an application");
                Shell::Result result;
                if (!PhotoshopApp::OpenWith(ps->appPackege, ShellPath(nativePathOf(fc.File)),
                                            &result))
                    IllustratorApp::ReportLaunchFailure(PhotoshopApp::VersionLabel(ps),
                                                        ps->appPackege, 1, result);
            }
            closeWindow(QDialog::Accepted);
            return;
        }

        const auto app = m_Listbox1->cellTagAt(row, 0).value<IllustratorApp::AppClassPtr>();
        if (!app || app->appPackege.filePath().isEmpty() || fc.File.filePath().isEmpty())
            throw std::runtime_error("row without an application");

        if (!IllustratorApp::IsAppBooted(app->appPackege) &&
            IllustratorApp::isOtherVerAppBooted(app->version) &&
            !IllustratorApp::IsWillBootApp(app->appPackege)) {
            closeAttachedWindow();
            if (ShowAlertIMixed()) {
                // "Not Boot" leaves the window open; "Quit Tavi Ai" asked the
                // program to quit, so nothing is queued and the window goes.
                if (m_quitRequested)
                    closeWindow(QDialog::Rejected);
                return;
            }
            IllustratorApp::willBootAppClass.append(app);
        }

        app->OpenFilePaths.append(ShellPath(nativePathOf(fc.File)));
        IllustratorApp::AppendLogText(theFileClass, app);
        closeWindow(QDialog::Accepted);
    } catch (...) {
        closeWindow(QDialog::Rejected);
    }
}

bool InfoWindow::ShowAlertIMixed() {
    MessageDialogSpec spec;
    spec.icon = MessageDialogSpec::Caution;
    spec.message = Localized::kCapMoreInDesignAreBooted();
    spec.explanation = Localized::kCapRecommendNotOpenNow();
    spec.actionCaption = Localized::kNotBoot();
    spec.actionVisible = true;
    spec.cancelCaption = Localized::kQuitTavi();
    spec.cancelVisible = true;
    spec.alternateCaption = Localized::kCapIgnoreWarning();
    spec.alternateVisible = true;
    spec.parent = this;

    AppHost::instance().setFrontmost();
    const DialogButton answer = Alerts::instance().showDialog(spec);
    runAttachedWindow();

    switch (answer) {
    case DialogButton::Action:
        return true;
    case DialogButton::Alternate:
        return false;
    case DialogButton::Cancel:
        break;
    }
    // "Quit Tavi Ai": the program ends here. Should the quit request come
    // back (it is only a request), the document is not queued either.
    m_quitRequested = true;
    Globals::AppQuit();
    return true;
}

// ---------------------------------------------------------------- bubble

QPoint InfoWindow::bubbleAnchor() const {
    // The middle of the document icon's top edge: 13 points below the top of
    // the content area.
    return QPoint(m_Canvas1->x() + m_Canvas1->width() / 2, 13 + m_barHeight);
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
    font.setPixelSize(12);
    // Each line is measured on its own; the widest sets the width.
    double widest = 0;
    for (const QString& line : text.split(QLatin1Char('\r')))
        widest = qMax(widest, Globals::textWidth(line, font));
    const int contentWidth = static_cast<int>(widest + 20);

    auto* bubble =
        new AttachedWindow(this, text, color, font, contentWidth, 38, bubbleAnchor(), 1.0);
    bubble->setObjectName(QStringLiteral("WarningBubble"));
    bubble->setViewMargin(4);
    bubble->setBorderWidth(0);
    bubble->setCornerRadius(4);
    bubble->setDrawsRoundCornerBesideArrow(true);
    bubble->setArrowBaseWidth(8);
    bubble->setArrowHeight(8);
    bubble->setHasArrow(true);
    bubble->setWindowOpacity(0.9);
    m = bubble;
    // The bubble appears with the window: showing the window here would
    // show it before it is made modal.
    showBubbleIfOnScreen();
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

// ---------------------------------------------------------------- quitting

QString InfoWindow::QuitScriptSource(const QString& nativePath) {
    // The path is an AppleScript string literal: a quote or a backslash in
    // a folder name is escaped, so it can never end the literal.
    QString literal = nativePath;
    literal.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
    literal.replace(QLatin1Char('"'), QStringLiteral("\\\""));
    QString source = QStringLiteral("quit application (POSIX path of \"XXX\")");
    source.replace(source.indexOf(QStringLiteral("XXX")), 3, literal);
    return source;
}

void InfoWindow::QuitButton_Pressed() {
    if (theFileClass->IsIllustratorFile) {
        const int row = m_Listbox1->selectedRowIndex();
        const auto app = m_Listbox1->cellTagAt(row, 0).value<IllustratorApp::AppClassPtr>();
        if (sameText(m_QuitButton->text(), Localized::kCancelBoot())) {
            if (app)
                IllustratorApp::RemoveWillBootApp(app->appPackege);
            setListAppALLIllustrator(theFileClass->Determine_Created);
            return;
        }
        QuitAppStartAi();
    } else {
        QuitAppStartPs();
    }
}

void InfoWindow::QuitAppStartAi() {
    const int row = m_Listbox1->selectedRowIndex();
    if (row == -1)
        return;
    const auto app = m_Listbox1->cellTagAt(row, 0).value<IllustratorApp::AppClassPtr>();
    if (!app || !exists(app->appPackege)) {
        setListAppALLIllustrator(theFileClass->Determine_Created);
        return;
    }
    if (!QuitApp(app->appPackege))
        ShowAlertQuit(Localized::kMassage_5seconds(), Localized::kMassage_Manually_quit(), nullptr);
}

void InfoWindow::QuitAppStartPs() {
    const int row = m_Listbox1->selectedRowIndex();
    if (row == -1)
        return;
    const auto app = m_Listbox1->cellTagAt(row, 0).value<PhotoshopApp::AppClassPtr>();
    if (!app || !exists(app->appPackege)) {
        setListAppALLPhotoshop();
        return;
    }
    QuitApp(app->appPackege);
    setListAppALLPhotoshop();
}

bool InfoWindow::QuitApp(const QFileInfo& app) {
    if (!exists(app))
        return true;

    const FileClass& fc = *theFileClass;
    const bool isPhotoshop =
        !fc.IsIllustratorFile && sameText(fc.AppName, QStringLiteral("Photoshop"));
    if (fc.IsIllustratorFile) {
        if (!IllustratorApp::IsAppBooted(app)) {
            setListAppALLIllustrator(fc.Determine_Created);
            return true;
        }
    } else if (isPhotoshop) {
        if (!PhotoshopApp::IsAppBooted(app)) {
            setListAppALLPhotoshop();
            return true;
        }
    }

    m_ProgressWheel1->show();
    repaint();

    const Scripts::Result result =
        Scripts::instance().runSource(QuitScriptSource(nativePathOf(app)));
    if (result.ok) {
        Clock& clock = Clock::instance();
        const qint64 start = clock.ticks();
        for (;;) {
            if (clock.ticks() - start > kQuitWaitTicks) {
                m_ProgressWheel1->hide();
                return false;
            }
            clock.delay(kQuitPollSeconds);
            if (!IllustratorApp::IsAppBooted(app))
                break;
        }
    }

    m_ProgressWheel1->hide();
    repaint();

    if (fc.IsIllustratorFile) {
        setListAppALLIllustrator(fc.Determine_Created);
        if (theFileClass->InfoWindowMode == kModeOtherVersionRunning &&
            !IllustratorApp::isOtherVerAppBooted(theFileClass->Determine_Created)) {
            theFileClass->InfoWindowMode = kModeNoWarning;
            closeAttachedWindow();
        }
    } else if (isPhotoshop) {
        setListAppALLPhotoshop();
    }
    AppHost::instance().setFrontmost();
    return true;
}

void InfoWindow::ShowAlertQuit(const QString& message, const QString& explanation,
                               QObject* parent) {
    MessageDialogSpec spec;
    spec.icon = MessageDialogSpec::Caution;
    spec.message = message;
    spec.explanation = explanation;
    spec.actionCaption = LocalizedMenu::kQuit();
    spec.actionVisible = true;
    spec.cancelVisible = false;
    spec.alternateVisible = false;
    spec.parent = parent;
    Alerts::instance().showDialog(spec);
    Globals::AppQuit();
}

void InfoWindow::DelayAS(double seconds) {
    Shell::instance().run(QStringLiteral("osascript -e 'delay ") +
                          QString::number(seconds, 'f', 1) + QLatin1Char('\''));
}

// ---------------------------------------------------------------- re-reading and details

void InfoWindow::IgnoreButton_Pressed() {
    const FileClassPtr fresh = FileInfo::GetInfoMinimum(theFileClass->File, false);
    if (!fresh)
        return; // the document is gone: keep showing what was read before
    if (fresh->IsIllustratorFile && !fresh->Determine_Created.isEmpty()) {
        if (!IsProblemVersion(fresh->Determine_Created))
            IllustratorApp::openWithSameApp(fresh, true);
    } else if (fresh->IsIllustratorFile) {
        fresh->InfoWindowMode = kModeVersionNotDetected;
    } else {
        fresh->InfoWindowMode = kModeNotIllustratorFile;
    }
    theFileClass = fresh;
    SetView(true);
}

void InfoWindow::MoreButton_Pressed() {
    closeAttachedWindow();
    update();

    auto* sheet = new MoreInfoSheet(this);
    sheet->iw = this;
    sheet->fc = theFileClass;
    sheet->myItem = theFileClass->File;
    sheet->LabelFileSize()->setText(
        LocalizedMI::kLabel_FileSize() +
        MyGlobal::GetSizeString(static_cast<double>(theFileClass->File.size())));
    if (Preferences::pMoreInfoSheetWidth < MoreInfoSheet::kMinimumWidth)
        Preferences::pMoreInfoSheetWidth = MoreInfoSheet::kMinimumWidth;
    sheet->setSheetWidth(Preferences::pMoreInfoSheetWidth);
    sheet->ResetDisplay();
    sheet->DisplayInfo(theFileClass);
    sheet->Label1()->setText(theFileClass->time_TotalSeconds + QLatin1Char(' ') +
                             Localized::kSeconds());
    sheet->installEventFilter(this);
    sheet->ShowWithin(this);
}

// Menu-item accessors: the window's bar shows the program's one menu bar.
QAction* InfoWindow::HelpMenu() const {
    return TheMainMenuBar().item(QStringLiteral("HelpMenu"));
}
QAction* InfoWindow::HelpChangeLog() const {
    return TheMainMenuBar().item(QStringLiteral("HelpChangeLog"));
}
QAction* InfoWindow::WindowMenu() const {
    return TheMainMenuBar().item(QStringLiteral("WindowMenu"));
}
QAction* InfoWindow::WindowBringAlltoFront() const {
    return TheMainMenuBar().item(QStringLiteral("WindowBringAlltoFront"));
}
QAction* InfoWindow::WindowSeparator1() const {
    return TheMainMenuBar().item(QStringLiteral("WindowSeparator1"));
}
QAction* InfoWindow::WindowZoom() const {
    return TheMainMenuBar().item(QStringLiteral("WindowZoom"));
}
QAction* InfoWindow::WindowMinimize() const {
    return TheMainMenuBar().item(QStringLiteral("WindowMinimize"));
}
QAction* InfoWindow::EditMenu() const {
    return TheMainMenuBar().item(QStringLiteral("EditMenu"));
}
QAction* InfoWindow::EditSelectAll() const {
    return TheMainMenuBar().item(QStringLiteral("EditSelectAll"));
}
QAction* InfoWindow::EditSeparator2() const {
    return TheMainMenuBar().item(QStringLiteral("EditSeparator2"));
}
QAction* InfoWindow::EditClear() const {
    return TheMainMenuBar().item(QStringLiteral("EditClear"));
}
QAction* InfoWindow::EditPaste() const {
    return TheMainMenuBar().item(QStringLiteral("EditPaste"));
}
QAction* InfoWindow::EditCopy() const {
    return TheMainMenuBar().item(QStringLiteral("EditCopy"));
}
QAction* InfoWindow::EditCut() const {
    return TheMainMenuBar().item(QStringLiteral("EditCut"));
}
QAction* InfoWindow::EditSeparator1() const {
    return TheMainMenuBar().item(QStringLiteral("EditSeparator1"));
}
QAction* InfoWindow::EditRedo() const {
    return TheMainMenuBar().item(QStringLiteral("EditRedo"));
}
QAction* InfoWindow::EditUndo() const {
    return TheMainMenuBar().item(QStringLiteral("EditUndo"));
}
QAction* InfoWindow::FileMenu() const {
    return TheMainMenuBar().item(QStringLiteral("FileMenu"));
}
QAction* InfoWindow::FileQuit() const {
    return TheMainMenuBar().item(QStringLiteral("FileQuit"));
}
QAction* InfoWindow::FileSeparator1() const {
    return TheMainMenuBar().item(QStringLiteral("FileSeparator1"));
}
QAction* InfoWindow::AppPreferences() const {
    return TheMainMenuBar().item(QStringLiteral("AppPreferences"));
}
QAction* InfoWindow::UntitledSeparator() const {
    return TheMainMenuBar().item(QStringLiteral("UntitledSeparator"));
}
QAction* InfoWindow::AppAbout() const {
    return TheMainMenuBar().item(QStringLiteral("AppAbout"));
}
QAction* InfoWindow::UntitledSeparator0() const {
    return TheMainMenuBar().item(QStringLiteral("UntitledSeparator0"));
}
QAction* InfoWindow::FileClose() const {
    return TheMainMenuBar().item(QStringLiteral("FileClose"));
}
