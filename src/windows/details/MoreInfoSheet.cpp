/*
 * Builds and runs the More Info sheet: a fixed-size dialog without a title bar that hangs from the
 * top of its host window. It holds a three-column list of eight fixed detection rows, the file
 * size and time labels, the created and saved version labels, and the time-limit and EPS option
 * controls. The constructor lays out the window, creates each control under an object name, and
 * then loads Preferences into them; the accessors find the controls again by those names. While
 * shown, the sheet follows its host through an event filter and shortens the list when the screen
 * is too short. Only the Close button ends it: it sets InfoWindowMode on fc, passes fc to iw, and
 * the close stores the sheet width in Preferences.
 */
#include "windows/details/MoreInfoSheet.h"
#include "windows/preferences/TimeLimitControls.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QFrame>
#include <QGuiApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QSlider>
#include <QTimer>

#include "catalogue/IllustratorApp.h"
#include "inspection/FileInfo.h"
#include "inspection/ProblemVersions.h"
#include "settings/Preferences.h"
#include "support/MyGlobal.h"
#include "support/widgets/FocusRing.h"
#include "support/widgets/FontGrowth.h"
#include "support/widgets/ProgressWheel.h"
#include "support/widgets/WindowMenuBar.h"
#include "support/widgets/myListBox.h"
#include "texts/Localized.h"
#include "texts/LocalizedMI.h"
#include "texts/MyGlobalTexts.h"
#include "windows/details/SheetFonts.h"

namespace {

// The small texts all use grown(11), so they scale with the sheet's font growth.
QFont smallSystemFont(const MoreInfoSheet* widget) {
    return SheetFonts::ofSize(widget, widget->grown(11));
}

// Labels have fixed geometry, do not wrap and cannot be selected; text too long for its frame is
// clipped.
QLabel* makeLabel(QWidget* parent, const QString& name, const QRect& frame, const QString& text) {
    auto* label = new QLabel(parent);
    label->setObjectName(name);
    label->setGeometry(frame);
    // What the labels show comes partly from the document (its version
    // comments): never markup, which could also load an image file it names.
    label->setTextFormat(Qt::PlainText);
    label->setText(text);
    label->setTextInteractionFlags(Qt::NoTextInteraction);
    label->setAutoFillBackground(false);
    label->setWordWrap(false);
    return label;
}

// autoDefault is off, so focusing a button does not make it the Return target; only Close turns it
// back on.
QPushButton* makeButton(QWidget* parent, const QString& name, const QRect& frame,
                        const QString& text) {
    auto* button = new QPushButton(parent);
    button->setObjectName(name);
    button->setGeometry(frame);
    button->setText(text);
    button->setAutoDefault(false);
    // The style draws the default button as it draws a focused one: the
    // ring tells which button the keys reach.
    new FocusRing(button);
    return button;
}

} // namespace

// m_growth is taken from the application font before any control exists, because every grown()
// call in Layout and CreateControls depends on it. Event_Opening must come last, because it
// reaches the controls by name.
MoreInfoSheet::MoreInfoSheet(QWidget* parent)
    : QDialog(parent), m_growth(Globals::fontGrowth(QApplication::font())) {
    Layout();
    CreateControls();
    Event_Opening();
}

MoreInfoSheet::~MoreInfoSheet() = default;

// setFixedSize comes after the minimum and maximum and overrides both, giving narrowestWidth() by
// grown(kHeight); later width changes go through setSheetWidth.
void MoreInfoSheet::Layout() {
    // A dialog without title-bar buttons: the Close button is the only way
    // out of the sheet.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint);
    setWindowTitle(QString());
    setSizeGripEnabled(false);
    setMinimumSize(narrowestWidth(), grown(400));
    setMaximumSize(32000, 32000);
    setFixedSize(narrowestWidth(), grown(kHeight));
}

void MoreInfoSheet::CreateControls() {
    _CreateControls0();
}

void MoreInfoSheet::_CreateControls0() {
    auto* close = makeButton(this, QStringLiteral("PushButton1"), grown(QRect(444, 382, 80, 20)),
                             LocalizedMI::kClose());
    close->setAutoDefault(true);
    close->setDefault(true);
    connect(close, &QPushButton::clicked, this, &MoreInfoSheet::PushButton1_Pressed);

    // Both timers are single-shot with a 1 ms interval, so a started timer runs its action once,
    // almost at once.
    for (const auto& [name, action] :
         {std::pair{QStringLiteral("Timer1"), &MoreInfoSheet::Timer1_Action},
          std::pair{QStringLiteral("Timer2"), &MoreInfoSheet::Timer2_Action}}) {
        auto* timer = new QTimer(this);
        timer->setObjectName(name);
        timer->setInterval(1);
        timer->setSingleShot(true);
        connect(timer, &QTimer::timeout, this, action);
    }

    auto* list = new myListBox(this);
    list->setObjectName(QStringLiteral("Listbox1"));
    list->setGeometry(grown(QRect(20, 20, 510, 182)));
    list->setFont(smallSystemFont(this));
    list->setColumnCount(3);
    list->setHasHeader(true);
    list->setHeaderTexts(
        {LocalizedMI::kInfo(), LocalizedMI::kValue(), LocalizedMI::kMicrosecond()});
    // The first column is grown(180) wide and the last grown(82); the * column takes what is left,
    // about 248 of the 510 before growth.
    list->setColumnWidths(QStringLiteral("%1,*,%2").arg(grown(180)).arg(grown(82)));
    list->setDefaultRowHeight(grown(19));
    list->setHasBorder(true);
    list->setShowGrid(true);
    list->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    list->setSelectionBehavior(QAbstractItemView::SelectRows);
    list->setAttribute(Qt::WA_MacShowFocusRect, false);
    list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list->setDragEnabled(false);
    list->setDropIndicatorShown(false);
    list->horizontalHeader()->setSectionsMovable(false);
    list->horizontalHeader()->setSectionsClickable(false);
    list->setSortingEnabled(false);
    // Row i's caption is the i-th entry here, so inserting an entry shifts every row after it.
    for (const QString& caption :
         {LocalizedMI::kFileName(), LocalizedMI::kFinderInfo_Creator(),
          LocalizedMI::kFinderInfo_Type(), QStringLiteral("XMP: CreatorTool"),
          QStringLiteral("Ai / EPS"), QStringLiteral("PostScript: Creator (1)"),
          QStringLiteral("PostScript: AI8_CreatorVersion"),
          QStringLiteral("PostScript: Creator (2)")})
        list->addRow(caption);
    // The list's paint hooks call the sheet's own handlers; the text hook drops the column and
    // size arguments.
    list->PaintCellBackground = [this](QPainter& g, int row, int column, int width, int height) {
        return Listbox1_PaintCellBackground(g, row, column, width, height);
    };
    list->PaintCellText = [this](QPainter& g, int row, int, int, int) {
        return Listbox1_PaintCellText(g, row);
    };
    Listbox1_Opening();
    // The sheet filters the list's events so that Copy takes a whole row (see eventFilter).
    list->installEventFilter(this);

    auto* time =
        makeLabel(this, QStringLiteral("Label1"), grown(QRect(421, 206, 109, 20)), QString());
    time->setFont(smallSystemFont(this));
    time->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    auto* ignore = makeButton(this, QStringLiteral("IgnoreButton"), grown(QRect(101, 382, 220, 20)),
                              MyGlobal::kDetect_Info_without_Limiting_Read_Size());
    ignore->setFont(smallSystemFont(this));
    connect(ignore, &QPushButton::clicked, this, &MoreInfoSheet::IgnoreButton_Pressed);

    auto* separator = new QFrame(this);
    separator->setObjectName(QStringLiteral("Separator1"));
    separator->setFrameShape(QFrame::HLine);
    separator->setFrameShadow(QFrame::Sunken);
    separator->setGeometry(grown(QRect(20, 299, 510, 4)));

    auto* size =
        makeLabel(this, QStringLiteral("LabelFileSize"), grown(QRect(20, 206, 151, 20)), QString());
    size->setFont(smallSystemFont(this));

    auto* slider = new QSlider(Qt::Horizontal, this);
    slider->setObjectName(QStringLiteral("Slider1"));
    slider->setGeometry(grown(QRect(235, 345, 295, 26)));
    // The range is 1 to 10 in steps of 1. The start value 5 is replaced by Preferences in
    // Event_Opening.
    slider->setRange(1, 10);
    slider->setValue(5);
    slider->setSingleStep(1);
    slider->setPageStep(1);
    slider->setTickPosition(QSlider::TicksBelow);
    slider->setTickInterval(1);
    // A new value counts only once the knob is released.
    slider->setTracking(false);
    Slider1_Opening();
    connect(slider, &QSlider::valueChanged, this, &MoreInfoSheet::Slider1_ValueChanged);

    auto* wheel = new ProgressWheel(this);
    wheel->setObjectName(QStringLiteral("ProgressWheel1"));
    wheel->setGeometry(grown(QRect(504, 209, 20, 20)));
    wheel->setVisible(false);

    auto* created =
        makeLabel(this, QStringLiteral("LabelCreated"), grown(QRect(101, 233, 426, 20)), QString());
    created->setFont(SheetFonts::ofSize(this, grown(17)));
    auto* saved =
        makeLabel(this, QStringLiteral("LabelSaved"), grown(QRect(101, 260, 426, 20)), QString());
    saved->setFont(SheetFonts::ofSize(this, grown(14)));

    auto* label5 = makeLabel(this, QStringLiteral("Label5"), grown(QRect(10, 233, 85, 20)),
                             LocalizedMI::kLabel_Created());
    label5->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    auto* label6 = makeLabel(this, QStringLiteral("Label6"), grown(QRect(10, 260, 85, 20)),
                             LocalizedMI::kLabel_Saved());
    label6->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    auto* timeLimit = new QCheckBox(this);
    timeLimit->setObjectName(QStringLiteral("CheckBoxTimeLimit"));
    timeLimit->setGeometry(grown(QRect(20, 346, 210, 20)));
    timeLimit->setText(Localized::kLabel_TimeLimit());
    // This checked state, like the EPS box's, is replaced from Preferences in Event_Opening.
    timeLimit->setChecked(true);
    connect(timeLimit, &QCheckBox::toggled, this, &MoreInfoSheet::CheckBoxTimeLimit_ValueChanged);

    auto* detect = makeButton(this, QStringLiteral("DetectButton"), grown(QRect(20, 382, 74, 20)),
                              MyGlobal::kDetectInfo());
    detect->setFont(smallSystemFont(this));
    connect(detect, &QPushButton::clicked, this, &MoreInfoSheet::DetectButton_Pressed);

    auto* eps = new QCheckBox(this);
    eps->setObjectName(QStringLiteral("CheckBoxNotEPSCompatible"));
    eps->setGeometry(grown(QRect(20, 315, 509, 20)));
    eps->setText(Localized::kLabel_NotDetectCompatibleVerEPS());
    eps->setChecked(true);
    connect(eps, &QCheckBox::toggled, this, &MoreInfoSheet::CheckBoxNotEPSCompatible_ValueChanged);

    setTabOrder(close, list);
    setTabOrder(list, ignore);
    setTabOrder(ignore, slider);
    setTabOrder(slider, timeLimit);
    setTabOrder(timeLimit, detect);
    setTabOrder(detect, eps);
}

// Clears the four value labels and loads the three options. The signals are not blocked, so a
// setChecked that changes a box fires toggled, which writes the same value back to Preferences.
void MoreInfoSheet::Event_Opening() {
    Label1()->clear();
    LabelFileSize()->clear();
    LabelCreated()->clear();
    LabelSaved()->clear();
    CheckBoxTimeLimit()->setChecked(Preferences::pUseTimeLimit);
    setSlider(Preferences::pTimeLimit);
    CheckBoxNotEPSCompatible()->setChecked(Preferences::pIsNotDetectEPSCompatibleVer);

    // In Japanese the captions narrow by grown(36) and the value labels move left by grown(40).
    // The slider moves left by grown(90) and widens by the same amount, so before growth its right
    // edge stays at 235 + 295 = 530.
    if (Localized::isJapanese()) {
        for (QWidget* label : {static_cast<QWidget*>(Label5()), static_cast<QWidget*>(Label6())})
            label->resize(label->width() - grown(36), label->height());
        for (QWidget* label :
             {static_cast<QWidget*>(LabelCreated()), static_cast<QWidget*>(LabelSaved())})
            label->move(label->x() - grown(40), label->y());
        IgnoreButton()->resize(IgnoreButton()->width() - grown(24), IgnoreButton()->height());
        QSlider* slider = Slider1();
        slider->move(slider->x() - grown(90), slider->y());
        slider->resize(slider->width() + grown(90), slider->height());
        // Moved that far, the slider would cover the caption's number.
        TimeLimitControls::keepClearOfCaption(CheckBoxTimeLimit(), slider);
    }
}

void MoreInfoSheet::setSlider(qint64 n) {
    TimeLimitControls::setSlider(Slider1(), CheckBoxTimeLimit(), n);
}

// The width is clamped between narrowestWidth() and 32000, so a request of 100 gives
// narrowestWidth(). The height keeps any list shrink already applied.
void MoreInfoSheet::setSheetWidth(qint64 width) {
    setFixedSize(static_cast<int>(std::clamp<qint64>(width, narrowestWidth(), 32000)),
                 grown(kHeight) - m_listShrink);
    placeList(); // a hidden sheet gets its resize event only when shown
}

void MoreInfoSheet::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    placeList();
}

// The list starts at x = grown(20), so a width of width() - grown(40) leaves the same margin on
// the right.
void MoreInfoSheet::placeList() {
    // Only the list keeps its distance to the right edge.
    if (myListBox* list = Listbox1())
        list->resize(width() - grown(40), list->height());
}

// Every length passes through the growth taken at construction; a later change of the application
// font does not rescale the sheet.
int MoreInfoSheet::grown(int length) const {
    return Globals::grown(length, m_growth);
}

QRect MoreInfoSheet::grown(const QRect& frame) const {
    return Globals::grown(frame, m_growth);
}

int MoreInfoSheet::narrowestWidth() const {
    return grown(kMinimumWidth);
}

// Reparents only when a different parent is given, keeping the current window flags. With
// WA_DeleteOnClose the sheet deletes itself on close, so no pointer to it may be used afterwards.
// The filter installed on the host lets eventFilter reattach the sheet on moves and resizes, and
// attachToHost runs before show so the sheet appears in place.
void MoreInfoSheet::ShowWithin(QWidget* parentWindow) {
    if (parentWindow && parentWidget() != parentWindow)
        setParent(parentWindow, windowFlags());
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowModality(Qt::WindowModal);
    if (QWidget* host = hostWindow())
        host->installEventFilter(this);
    attachToHost();
    show();
}

// The host is the top-level window of the parent, or nullptr for a sheet without a parent.
QWidget* MoreInfoSheet::hostWindow() const {
    return parentWidget() ? parentWidget()->window() : nullptr;
}

void MoreInfoSheet::attachToHost() {
    // The desktop has no sheets: the sheet hangs from the top of its
    // window's content, below the title bar and the menu bar, centred
    // across the window; it keeps that place while the window moves.
    const QWidget* host = hostWindow();
    if (!host)
        return;
    const QRect content = host->geometry(); // the window's inside, in screen coordinates
    int top = content.top() + WindowMenuBar::barHeight(host);
    // Where the screen ends before the sheet does, the list gives up rows
    // (it scrolls) so that every button stays on the screen; where even the
    // shortest list does not fit there, the sheet rises as far as needed.
    if (const QScreen* screen = host->screen()) {
        const QRect area = screen->availableGeometry();
        // The overflow goes to shortenList, and a negative overflow gives 0, which grows the list
        // back to full size. Example: with the area's bottom + 1 at 800, top 500 and a height of
        // 350 after shortening, 850 > 800, so top becomes max(area.top, 450).
        shortenList(top + grown(kHeight) - (area.bottom() + 1));
        if (top + height() > area.bottom() + 1)
            top = qMax(area.top(), area.bottom() + 1 - height());
    }
    // Centred across the host: a sheet wider than its host starts left of the host's left edge.
    move(content.left() + (content.width() - width()) / 2, top);
}

// Before growth, shortest is 19 × 4 + 4 = 80, so the shrink is capped at 182 - 80 = 102; a wanted
// 150 leaves the list 80 high. Only the difference from the last shrink is applied, and a negative
// change moves the controls below back down.
void MoreInfoSheet::shortenList(int wanted) {
    myListBox* list = Listbox1();
    // The header and three rows stay in sight.
    const int shortest = grown(19) * 4 + grown(4);
    const int shrink = std::clamp(wanted, 0, qMax(0, grown(182) - shortest));
    const int change = shrink - m_listShrink;
    if (change == 0)
        return;
    m_listShrink = shrink;
    // listBottom is read before the resize, so every control that sat below the old bottom moves
    // by the same change.
    const int listBottom = list->geometry().bottom();
    const auto children = findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
    for (QWidget* child : children) {
        if (child != list && child->y() > listBottom)
            child->move(child->x(), child->y() - change);
    }
    list->resize(list->width(), list->height() - change);
    // m_listShrink is also subtracted in setSheetWidth, so a later width change keeps the shorter
    // height.
    setFixedSize(width(), grown(kHeight) - shrink);
}

void MoreInfoSheet::paintEvent(QPaintEvent* event) {
    QDialog::paintEvent(event);
    // Without a title bar or the system's sheet shadow, a line marks where
    // the sheet ends over its window and the desktop.
    QPainter painter(this);
    painter.setPen(palette().color(QPalette::Mid));
    // The rectangle is drawn one pixel in from the right and bottom so that all four sides fall
    // inside the widget.
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}

bool MoreInfoSheet::eventFilter(QObject* watched, QEvent* event) {
    // ShortcutOverride is accepted too, so Copy reaches the list as a key press instead of firing
    // as a shortcut elsewhere; the row is copied only on the KeyPress.
    if (watched == Listbox1() &&
        (event->type() == QEvent::ShortcutOverride || event->type() == QEvent::KeyPress) &&
        static_cast<QKeyEvent*>(event)->matches(QKeySequence::Copy)) {
        // The list's own copy would take the current cell alone.
        if (event->type() == QEvent::KeyPress)
            copyRow();
        event->accept();
        return true;
    }
    if (watched == hostWindow()) {
        switch (event->type()) {
        case QEvent::Move:
        case QEvent::Resize:
            attachToHost();
            break;
        default:
            break;
        }
    }
    // Events of the host are still passed on after reattaching, so its own handling runs as
    // before.
    return QDialog::eventFilter(watched, event);
}

void MoreInfoSheet::Slider1_Opening() {
    // QSlider holds whole values only: the knob stops at 1, 2, ..., 10.
}

// With tracking off, this runs once per release of the knob, with the final whole value.
void MoreInfoSheet::Slider1_ValueChanged() {
    const int value = Slider1()->value();
    Preferences::pTimeLimit = value;
    setSlider(value);
}

void MoreInfoSheet::CheckBoxTimeLimit_ValueChanged() {
    Preferences::pUseTimeLimit = CheckBoxTimeLimit()->isChecked();
}

void MoreInfoSheet::CheckBoxNotEPSCompatible_ValueChanged() {
    Preferences::pIsNotDetectEPSCompatibleVer = CheckBoxNotEPSCompatible()->isChecked();
}

void MoreInfoSheet::Listbox1_Opening() {
    myListBox* list = Listbox1();
    // The rows keep their fixed order: every write goes by row number.
    for (int column = 0; column < 3; ++column)
        list->setColumnSortable(column, false);
    list->setColumnAlignmentAt(2, Qt::AlignRight | Qt::AlignVCenter);
}

// The mode is chosen in this order: a timeout wins. A detected created version comes next; it
// leaves the mode as it is and opens with the same app unless it is listed in kProblemVersions. An
// undetected version follows, and last a document that is not an IsIllustratorFile one.
void MoreInfoSheet::PushButton1_Pressed() {
    // A re-read that found the document gone leaves no record: the chooser
    // then keeps the record it has.
    if (fc) {
        if (fc->IsTimeOut) {
            fc->InfoWindowMode = kModeTimeLimitReached;
        } else if (fc->IsIllustratorFile && !fc->Determine_Created.isEmpty()) {
            if (!kProblemVersions.contains(fc->Determine_Created, Qt::CaseInsensitive))
                IllustratorApp::openWithSameApp(fc, true);
        } else if (fc->IsIllustratorFile) {
            fc->InfoWindowMode = kModeVersionNotDetected;
        } else {
            fc->InfoWindowMode = kModeNotIllustratorFile;
        }
        if (iw) {
            iw->setTheFileClass(fc);
            iw->SetView(true);
        }
    }
    // m_closing is set just before close() so that closeEvent lets this close through.
    m_closing = true;
    close();
}

void MoreInfoSheet::closeEvent(QCloseEvent* event) {
    // The sheet has no close box; only its Close button ends it.
    if (!m_closing) {
        event->ignore();
        return;
    }
    Event_Closing();
    // Accepted here rather than by QDialog, whose closing goes through
    // reject(), which the sheet refuses.
    event->accept();
}

void MoreInfoSheet::reject() {
    // Escape does not close the sheet; its Close button is the only way back.
}

// Stores the sheet's width at closing time in Preferences; iw gets runAttachedWindow only when it
// is set.
void MoreInfoSheet::Event_Closing() {
    Preferences::pMoreInfoSheetWidth = width();
    if (iw)
        iw->runAttachedWindow();
}

// Each accessor searches the children by object name on every call; a name changed in
// _CreateControls0 must change here too, or the accessor returns nullptr.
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

// The wheel is found as a ProgressWheel but returned as a plain QWidget.
QWidget* MoreInfoSheet::ProgressWheel1() const {
    return findChild<ProgressWheel*>(QStringLiteral("ProgressWheel1"));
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

myListBox* MoreInfoSheet::Listbox1() const {
    return findChild<myListBox*>(QStringLiteral("Listbox1"));
}

QPushButton* MoreInfoSheet::IgnoreButton() const {
    return findChild<QPushButton*>(QStringLiteral("IgnoreButton"));
}

QCheckBox* MoreInfoSheet::CheckBoxTimeLimit() const {
    return findChild<QCheckBox*>(QStringLiteral("CheckBoxTimeLimit"));
}

QPushButton* MoreInfoSheet::DetectButton() const {
    return findChild<QPushButton*>(QStringLiteral("DetectButton"));
}

QCheckBox* MoreInfoSheet::CheckBoxNotEPSCompatible() const {
    return findChild<QCheckBox*>(QStringLiteral("CheckBoxNotEPSCompatible"));
}
