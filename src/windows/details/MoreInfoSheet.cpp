#include "windows/details/MoreInfoSheet.h"
#include "windows/preferences/TimeLimitControls.h"

#include <QCheckBox>
#include <QClipboard>
#include <QCloseEvent>
#include <QFile>
#include <QFileDialog>
#include <QFrame>
#include <QGuiApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QSlider>
#include <QTimer>

#include "catalogue/IllustratorApp.h"
#include "catalogue/ShellPath.h"
#include "inspection/FileInfo.h"
#include "inspection/ProblemVersions.h"
#include "platform/Shell.h"
#include "settings/Preferences.h"
#include "shell/MainMenuBar.h"
#include "support/MyGlobal.h"
#include "support/widgets/ProgressWheel.h"
#include "texts/Localized.h"
#include "texts/LocalizedMI.h"
#include "texts/MyGlobalTexts.h"
#include "windows/chooser/InfoWindow.h"
#include "windows/chooser/myListBox.h"

namespace {

constexpr int kRowCount = 8;
const QColor kDowngradedColour(0xFF, 0x00, 0x00);
// The decisive rows keep their pale rose in both appearances; their text is
// drawn dark on it, as the light list's rows are, so that it stays readable
// where the dark appearance's light text would vanish.
const QColor kHighlightColour(0xF4, 0xD9, 0xDA);
const QColor kHighlightTextColour(0x00, 0x00, 0x00);

// The grey of a version that was not detected: the layout's grey on a light
// window, the same distance from the text colour on a dark one.
QColor hintColour(const QWidget* widget) {
    return myListBox::IsDarkAppearance(widget) ? QColor(0x93, 0x93, 0x93)
                                               : QColor(0x6C, 0x6C, 0x6C);
}

// Sizes are given in points of the original layout; a point is one pixel
// of the window's coordinates, so fonts are sized in pixels to match.
QFont fontOfSize(const QWidget* widget, int pixels) {
    QFont font = widget->font();
    font.setPixelSize(pixels);
    return font;
}

QFont smallSystemFont(const QWidget* widget) {
    return fontOfSize(widget, 11);
}

void setTextColour(QLabel* label, const QColor& colour) {
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, colour);
    label->setPalette(palette);
}

// The standard text colour is the window's own, so that a label follows the
// light or dark appearance (and a change of it) like every other control.
void setPlainTextColour(QLabel* label) {
    label->setPalette(QPalette());
}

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

QPushButton* makeButton(QWidget* parent, const QString& name, const QRect& frame,
                        const QString& text) {
    auto* button = new QPushButton(parent);
    button->setObjectName(name);
    button->setGeometry(frame);
    button->setText(text);
    button->setAutoDefault(false);
    return button;
}

QString versionText(const FileClass& f, const QString& version) {
    return f.AppName + QLatin1Char(' ') + FileInfo::VersionName(version) + QStringLiteral(" (") +
           version + QLatin1Char(')');
}

} // namespace

MoreInfoSheet::MoreInfoSheet(QWidget* parent) : QDialog(parent) {
    Layout();
    CreateControls();
    Event_Opening();
}

MoreInfoSheet::~MoreInfoSheet() = default;

void MoreInfoSheet::Layout() {
    // A dialog without title-bar buttons: the Close button is the only way
    // out of the sheet.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint);
    setWindowTitle(QString());
    setSizeGripEnabled(false);
    setMinimumSize(kMinimumWidth, 400);
    setMaximumSize(32000, 32000);
    setFixedSize(kMinimumWidth, kHeight);
}

void MoreInfoSheet::CreateControls() {
    _CreateControls0();
}

void MoreInfoSheet::_CreateControls0() {
    auto* close = makeButton(this, QStringLiteral("PushButton1"), QRect(444, 382, 80, 20),
                             LocalizedMI::kClose());
    close->setAutoDefault(true);
    close->setDefault(true);
    connect(close, &QPushButton::clicked, this, &MoreInfoSheet::PushButton1_Pressed);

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
    list->setGeometry(20, 20, 510, 182);
    list->setFont(smallSystemFont(this));
    list->setColumnCount(3);
    list->setHasHeader(true);
    list->setHeaderTexts(
        {LocalizedMI::kInfo(), LocalizedMI::kValue(), LocalizedMI::kMicrosecond()});
    list->setColumnWidths(QStringLiteral("180,*,82"));
    list->setDefaultRowHeight(19);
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
    for (const QString& caption :
         {LocalizedMI::kFileName(), LocalizedMI::kFinderInfo_Creator(),
          LocalizedMI::kFinderInfo_Type(), QStringLiteral("XMP: CreatorTool"),
          QStringLiteral("Ai / EPS"), QStringLiteral("PostScript: Creator (1)"),
          QStringLiteral("PostScript: AI8_CreatorVersion"),
          QStringLiteral("PostScript: Creator (2)")})
        list->addRow(caption);
    list->PaintCellBackground = [this](QPainter& g, int row, int column, int width, int height) {
        return Listbox1_PaintCellBackground(g, row, column, width, height);
    };
    list->PaintCellText = [this](QPainter& g, int row, int, int, int) {
        return Listbox1_PaintCellText(g, row);
    };
    Listbox1_Opening();

    auto* time = makeLabel(this, QStringLiteral("Label1"), QRect(421, 206, 109, 20), QString());
    time->setFont(smallSystemFont(this));
    time->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    auto* ignore = makeButton(this, QStringLiteral("IgnoreButton"), QRect(101, 382, 220, 20),
                              MyGlobal::kDetect_Info_without_Limiting_Read_Size());
    ignore->setFont(smallSystemFont(this));
    connect(ignore, &QPushButton::clicked, this, &MoreInfoSheet::IgnoreButton_Pressed);

    auto* separator = new QFrame(this);
    separator->setObjectName(QStringLiteral("Separator1"));
    separator->setFrameShape(QFrame::HLine);
    separator->setFrameShadow(QFrame::Sunken);
    separator->setGeometry(20, 299, 510, 4);

    auto* size =
        makeLabel(this, QStringLiteral("LabelFileSize"), QRect(20, 206, 151, 20), QString());
    size->setFont(smallSystemFont(this));

    auto* slider = new QSlider(Qt::Horizontal, this);
    slider->setObjectName(QStringLiteral("Slider1"));
    slider->setGeometry(235, 345, 295, 26);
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
    wheel->setGeometry(504, 209, 20, 20);
    wheel->setVisible(false);

    auto* created =
        makeLabel(this, QStringLiteral("LabelCreated"), QRect(101, 233, 426, 20), QString());
    created->setFont(fontOfSize(this, 17));
    auto* saved =
        makeLabel(this, QStringLiteral("LabelSaved"), QRect(101, 260, 426, 20), QString());
    saved->setFont(fontOfSize(this, 14));

    auto* label5 = makeLabel(this, QStringLiteral("Label5"), QRect(10, 233, 85, 20),
                             LocalizedMI::kLabel_Created());
    label5->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    auto* label6 = makeLabel(this, QStringLiteral("Label6"), QRect(10, 260, 85, 20),
                             LocalizedMI::kLabel_Saved());
    label6->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    auto* timeLimit = new QCheckBox(this);
    timeLimit->setObjectName(QStringLiteral("CheckBoxTimeLimit"));
    timeLimit->setGeometry(20, 346, 210, 20);
    timeLimit->setText(Localized::kLabel_TimeLimit());
    timeLimit->setChecked(true);
    connect(timeLimit, &QCheckBox::toggled, this, &MoreInfoSheet::CheckBoxTimeLimit_ValueChanged);

    auto* detect = makeButton(this, QStringLiteral("DetectButton"), QRect(20, 382, 74, 20),
                              MyGlobal::kDetectInfo());
    detect->setFont(smallSystemFont(this));
    connect(detect, &QPushButton::clicked, this, &MoreInfoSheet::DetectButton_Pressed);

    auto* eps = new QCheckBox(this);
    eps->setObjectName(QStringLiteral("CheckBoxNotEPSCompatible"));
    eps->setGeometry(20, 315, 509, 20);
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

void MoreInfoSheet::Event_Opening() {
    Label1()->clear();
    LabelFileSize()->clear();
    LabelCreated()->clear();
    LabelSaved()->clear();
    CheckBoxTimeLimit()->setChecked(Preferences::pUseTimeLimit);
    setSlider(Preferences::pTimeLimit);
    CheckBoxNotEPSCompatible()->setChecked(Preferences::pIsNotDetectEPSCompatibleVer);

    if (Localized::isJapanese()) {
        for (QWidget* label : {static_cast<QWidget*>(Label5()), static_cast<QWidget*>(Label6())})
            label->resize(label->width() - 36, label->height());
        for (QWidget* label :
             {static_cast<QWidget*>(LabelCreated()), static_cast<QWidget*>(LabelSaved())})
            label->move(label->x() - 40, label->y());
        IgnoreButton()->resize(IgnoreButton()->width() - 24, IgnoreButton()->height());
        QSlider* slider = Slider1();
        slider->move(slider->x() - 90, slider->y());
        slider->resize(slider->width() + 90, slider->height());
        // Moved that far, the slider would cover the caption's number.
        TimeLimitControls::keepClearOfCaption(CheckBoxTimeLimit(), slider);
    }
}

void MoreInfoSheet::setSlider(qint64 n) {
    TimeLimitControls::setSlider(Slider1(), CheckBoxTimeLimit(), n);
}

void MoreInfoSheet::setSheetWidth(qint64 width) {
    setFixedSize(static_cast<int>(std::clamp<qint64>(width, kMinimumWidth, 32000)), kHeight);
    placeList(); // a hidden sheet gets its resize event only when shown
}

void MoreInfoSheet::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    placeList();
}

void MoreInfoSheet::placeList() {
    // Only the list keeps its distance to the right edge.
    if (myListBox* list = Listbox1())
        list->resize(width() - 40, list->height());
}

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
    move(content.left() + (content.width() - width()) / 2,
         content.top() + MainMenuBar::barHeight(host));
}

void MoreInfoSheet::paintEvent(QPaintEvent* event) {
    QDialog::paintEvent(event);
    // Without a title bar or the system's sheet shadow, a line marks where
    // the sheet ends over its window and the desktop.
    QPainter painter(this);
    painter.setPen(palette().color(QPalette::Mid));
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}

bool MoreInfoSheet::eventFilter(QObject* watched, QEvent* event) {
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
    return QDialog::eventFilter(watched, event);
}

void MoreInfoSheet::ResetDisplay() {
    myListBox* list = Listbox1();
    for (int row = 0; row < kRowCount; ++row)
        list->setCellTextAt(row, 1, QString());
    for (int row = 0; row < kRowCount; ++row)
        list->setCellTextAt(row, 2, QString());
    list->setSelectedRowIndex(-1);
    Label1()->clear();
    LabelCreated()->clear();
    LabelSaved()->clear();
    list->viewport()->update();
    setPlainTextColour(LabelCreated());
    setPlainTextColour(LabelSaved());
    ProgressWheel1()->setVisible(true);
    update();
}

void MoreInfoSheet::DisplayInfo(const FileClassPtr& f) {
    QLabel* created = LabelCreated();
    QLabel* saved = LabelSaved();
    setPlainTextColour(created);
    created->setFont(fontOfSize(this, 17));
    setPlainTextColour(saved);
    saved->setFont(fontOfSize(this, 14));

    if (!f) {
        LabelFileSize()->clear();
    } else {
        myListBox* list = Listbox1();
        const QString values[kRowCount] = {f->File.fileName(),
                                           f->FinderInfo_Creator,
                                           f->FinderInfo_FileType,
                                           f->XMP_CreatorTool,
                                           f->Kind,
                                           f->Creator1,
                                           f->AI8_CreatorVersion,
                                           f->Creator2};
        for (int row = 0; row < kRowCount; ++row)
            list->setCellTextAt(row, 1, values[row]);

        const auto giveHintLook = [this](QLabel* label) {
            setTextColour(label, hintColour(this));
            label->setFont(fontOfSize(this, 13));
        };
        if (!f->IsIllustratorFile) {
            if (f->AppName.compare(QStringLiteral("Photoshop"), Qt::CaseInsensitive) == 0)
                created->setText(QStringLiteral("Photoshop"));
        } else {
            if (f->Determine_Created.isEmpty()) {
                created->setText(LocalizedMI::kLabel_Refer_to_the_List());
                giveHintLook(created);
            } else {
                created->setText(versionText(*f, f->Determine_Created));
            }
            if (f->Determine_Saved.isEmpty()) {
                saved->setText(LocalizedMI::kLabel_Refer_to_the_List());
                giveHintLook(saved);
                if (f->Kind.compare(QStringLiteral("EPS"), Qt::CaseInsensitive) == 0 &&
                    Preferences::pIsNotDetectEPSCompatibleVer)
                    saved->setText(Localized::Turn_off_EPS_compatible_version_detection());
            } else {
                saved->setText(versionText(*f, f->Determine_Saved));
            }
        }
        if (f->IsSavedLowerVersion)
            setTextColour(saved, kDowngradedColour);
    }

    Listbox1()->redrawAllCells();
    ProgressWheel1()->setVisible(false);
    update();
}

void MoreInfoSheet::prepareReRead() {
    LabelFileSize()->setText(
        LocalizedMI::kLabel_FileSize() +
        MyGlobal::GetSizeString(static_cast<double>(QFileInfo(myItem.filePath()).size())));
    ResetDisplay();
}

void MoreInfoSheet::DetectButton_Pressed() {
    if (myItem.filePath().isEmpty())
        return;
    prepareReRead();
    if (Preferences::pUseTimeLimit)
        Timer1()->start();
    else
        Timer2()->start();
}

void MoreInfoSheet::IgnoreButton_Pressed() {
    if (myItem.filePath().isEmpty())
        return;
    prepareReRead();
    Timer2()->start();
}

void MoreInfoSheet::Timer1_Action() {
    reRead(true);
}

void MoreInfoSheet::Timer2_Action() {
    reRead(false);
}

void MoreInfoSheet::reRead(bool useTimeLimit) {
    // The chooser window keeps its own record until the sheet is closed. A
    // document that can no longer be read is shown as no record rather than
    // letting the error escape from the timer into the event loop.
    try {
        fc = FileInfo::GetInfoMinimum(QFileInfo(myItem.filePath()), useTimeLimit);
    } catch (const InspectionError&) {
        fc.reset();
    }
    DisplayInfo(fc);
    if (!fc)
        return; // the document is gone: the no-record state stays, without timings
    myListBox* list = Listbox1();
    list->setCellTextAt(3, 2, fc->time_XMP_CreatorTool);
    list->setCellTextAt(5, 2, fc->time_Creator1);
    list->setCellTextAt(6, 2, fc->time_AI8_CreatorVersion);
    list->setCellTextAt(7, 2, fc->time_Creator2);
    Label1()->setText(fc->time_TotalSeconds + QLatin1Char(' ') + Localized::kSeconds());
}

void MoreInfoSheet::Slider1_Opening() {
    // QSlider holds whole values only: the knob stops at 1, 2, ..., 10.
}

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

bool MoreInfoSheet::isDecisiveRow(int row) const {
    if (!fc || !fc->IsIllustratorFile || fc->AI8_CreatorVersion.isEmpty())
        return false;
    if (fc->Kind.compare(QStringLiteral("Ai"), Qt::CaseInsensitive) == 0)
        return row == 5 || row == 6;
    if (fc->Kind.compare(QStringLiteral("EPS"), Qt::CaseInsensitive) == 0)
        return fc->hasCreator2 ? (row == 6 || row == 7) : (row == 5 || row == 6);
    return false;
}

bool MoreInfoSheet::Listbox1_PaintCellBackground(QPainter& g, int row, int, int width, int height) {
    if (isDecisiveRow(row))
        g.fillRect(QRect(0, 0, width, height), kHighlightColour);
    return true;
}

bool MoreInfoSheet::Listbox1_PaintCellText(QPainter& g, int row) {
    // A selected row is drawn in the selection's colours, never highlighted.
    if (isDecisiveRow(row) && !Listbox1()->isRowSelected(row))
        g.setPen(kHighlightTextColour);
    return false;
}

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
            iw->theFileClass = fc;
            iw->SetView(true);
        }
    }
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

void MoreInfoSheet::Event_Closing() {
    Preferences::pMoreInfoSheetWidth = width();
    if (iw)
        iw->runAttachedWindow();
}

QString MoreInfoSheet::getListText() const {
    const myListBox* list = Listbox1();
    QString text =
        LocalizedMI::kInfo() + QLatin1Char('\t') + LocalizedMI::kValue() + QLatin1Char('\n');
    for (int row = 0; row < list->rowCount(); ++row)
        text += list->cellTextAt(row, 0) + QLatin1Char('\t') + list->cellTextAt(row, 1) +
                QLatin1Char('\n');
    text = text.trimmed();
    text += QStringLiteral("\n\n----- ") + LocalizedMI::kDecision() + QStringLiteral(" -----\n");
    text += Label5()->text() + QLatin1Char('\t') + LabelCreated()->text() + QLatin1Char('\n');
    text += Label6()->text() + QLatin1Char('\t') + LabelSaved()->text();
    return text;
}

QFileInfo MoreInfoSheet::ShowSavePanel(const QString& name, const QFileInfo& folder) {
    // Application-modal, not a sheet on the details sheet.
    QFileDialog panel(nullptr);
    panel.setWindowModality(Qt::ApplicationModal);
    panel.setAcceptMode(QFileDialog::AcceptSave);
    panel.setFileMode(QFileDialog::AnyFile);
    // Other extensions are allowed; a name without one gets .txt.
    panel.setNameFilters({QStringLiteral("*.txt *.TXT")});
    panel.setDefaultSuffix(QStringLiteral("txt"));
    panel.setOption(QFileDialog::ReadOnly, false); // folders may be created
    if (!folder.filePath().isEmpty() && QFileInfo(folder.filePath()).isDir())
        panel.setDirectory(folder.filePath());
    panel.selectFile(name);
    if (panel.exec() != QDialog::Accepted)
        return {};
    const QStringList chosen = panel.selectedFiles();
    if (chosen.isEmpty())
        return {};
    return QFileInfo(chosen.first());
}

void MoreInfoSheet::ExportList() {
    const QString text = getListText();
    const QString name = Listbox1()->cellTextAt(0, 1) + QStringLiteral("_FileInfo.txt");
    const QFileInfo target = ShowSavePanel(name, QFileInfo(myItem.absolutePath()));
    if (target.filePath().isEmpty())
        return;
    QFile file(target.absoluteFilePath());
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return;
    const QByteArray bytes = text.toUtf8();
    if (file.write(bytes) != bytes.size())
        return;
    file.close();
    if (file.error() != QFileDevice::NoError)
        return;
    // The file name comes from the user: it reaches the shell as one quoted word.
    Shell::instance().run(QStringLiteral("xattr -w com.apple.TextEncoding \"utf-8;134217984\" ") +
                          ShellPath(target.absoluteFilePath()));
}

void MoreInfoSheet::ToClipboard() {
    QGuiApplication::clipboard()->setText(getListText());
}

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
