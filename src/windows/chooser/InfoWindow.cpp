#include "windows/chooser/InfoWindow.h"

// The chooser window's frame: its settings, its controls and their places,
// its opening and closing, and its life on screen. The other concerns live
// beside this file: the view (InfoWindowView), the version list
// (InfoWindowList), opening (InfoWindowOpen), quitting (InfoWindowQuit), the
// warning bubble (InfoWindowBubble), re-reading and details
// (InfoWindowDetails) and the menus (InfoWindowMenus).

#include <QApplication>
#include <QCheckBox>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QResizeEvent>
#include <QVBoxLayout>

#include <exception>

#include "catalogue/RunningBundles.h"
#include "platform/Alerts.h"
#include "settings/Preferences.h"
#include "support/widgets/FocusRing.h"
#include "support/widgets/FontGrowth.h"
#include "support/widgets/ProgressWheel.h"
#include "support/widgets/WindowEx.h"
#include "support/widgets/WindowMenuBar.h"
#include "support/widgets/myListBox.h"
#include "texts/Localized.h"
#include "texts/LocalizedMenu.h"
#include "texts/MyGlobalTexts.h"
#include "windows/chooser/AttachedWindow.h"
#include "windows/chooser/InfoWindowSupport.h"

using InfoWindowSupport::sizedFont;

namespace {

constexpr int kWidth = 460;
constexpr int kHeight = 400;
constexpr int kMaximumHeight = 32000;

} // namespace

InfoWindow::InfoWindow(QWidget* parent) : QDialog(parent) {
    Layout();
    CreateControls();
    Event_Opening();
}

InfoWindow::~InfoWindow() {
    removeAttachedWindow();
}

void InfoWindow::Layout() {
    setWindowTitle(Localized::kNotificationWindowTitle());
    // A movable modal window: a title bar, no close, minimise or zoom button.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setSizeGripEnabled(false);
    m_content = WindowMenuBar::instance().installOn(this);
    m_barHeight = WindowMenuBar::barHeight(this);
    // Room for the warning bubble between the menu bar and the controls,
    // there while the document calls for a bubble.
    m_bubbleSpace = new QWidget(this);
    m_bubbleSpace->setObjectName(QStringLiteral("BubbleSpace"));
    m_bubbleSpace->hide();
    if (auto* box = qobject_cast<QVBoxLayout*>(layout()))
        box->insertWidget(0, m_bubbleSpace);
    // The geometry is drawn for the default font: a larger font makes the
    // whole window and its controls larger alike, so that no text is cut.
    m_growth = Globals::fontGrowth(QApplication::font());
    resize(grown(kWidth), grown(kHeight) + m_barHeight);
    setMinimumSize(grown(kWidth), grown(kHeight) + m_barHeight);
    setMaximumSize(grown(kWidth), kMaximumHeight);
    m_layout.setLayoutSize(layoutSize());
}

void InfoWindow::CreateControls() {
    m_buttonFont = QApplication::font();

    m_Listbox1 = new myListBox(m_content);
    m_Listbox1->setObjectName(QStringLiteral("Listbox1"));
    m_Listbox1->setColumnCount(3);
    m_Listbox1->setColumnWidths(QStringLiteral("*,%1,%2").arg(grown(70)).arg(grown(100)));
    m_Listbox1->setHasHeader(false);
    m_Listbox1->setDefaultRowHeight(grown(26));
    m_Listbox1->setHasBorder(true);
    m_layout.place(m_Listbox1, grown(QRect(20, 94, 420, 131)), {true, true, true, true});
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
        // The style draws the default button as it draws a focused one: the
        // ring tells which button the keys reach.
        new FocusRing(b);
        return b;
    };

    m_OpenButton = button(QStringLiteral("OpenButton"), Localized::kOpen());
    m_OpenButton->setEnabled(false);
    m_layout.place(m_OpenButton, grown(QRect(300, 236, 140, 20)), {false, false, true, true});
    connect(m_OpenButton, &QPushButton::clicked, this,
            [this] { guarded([this] { OpenButton_Pressed(); }); });

    m_CancelButton = button(QStringLiteral("CancelButton"), Localized::kCancel());
    m_layout.place(m_CancelButton, grown(QRect(195, 237, 93, 20)), {false, false, true, true});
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
    m_layout.place(m_Canvas1, grown(QRect(17, 13, 46, 46)), {true, true, false, false});
    m_Canvas2 = canvas(QStringLiteral("Canvas2"));
    m_layout.place(m_Canvas2, grown(QRect(14, 32, 32, 32)), {true, true, false, false});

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
    m_layout.place(m_LabelFileName, grown(QRect(69, 8, 292, 20)), {true, true, true, false});

    m_LabelCreated = label(QStringLiteral("LabelCreated"), QString(), Qt::AlignLeft);
    m_LabelCreated->setFont(sizedFont(QApplication::font(), grown(17)));
    m_layout.place(m_LabelCreated, grown(QRect(145, 38, 312, 20)), {true, true, true, false});

    m_Separator2 = new QFrame(m_content);
    m_Separator2->setObjectName(QStringLiteral("Separator2"));
    m_Separator2->setFrameShape(QFrame::HLine);
    m_Separator2->setFrameShadow(QFrame::Sunken);
    m_layout.place(m_Separator2, grown(QRect(67, 26, 298, 6)), {true, true, true, false});

    m_Label1 = label(QStringLiteral("Label1"), Localized::kLabel_CreatedVersion(), Qt::AlignRight);
    m_layout.place(m_Label1, grown(QRect(44, 38, 94, 20)), {true, true, false, false});

    m_MoreButton = button(QStringLiteral("MoreButton"), Localized::kMoreInfo());
    m_MoreButton->setFont(sizedFont(QApplication::font(), grown(11)));
    m_layout.place(m_MoreButton, grown(QRect(370, 12, 70, 20)), {false, true, true, false});
    connect(m_MoreButton, &QPushButton::clicked, this,
            [this] { guarded([this] { MoreButton_Pressed(); }); });

    m_QuitButton = button(QStringLiteral("QuitButton"), LocalizedMenu::kQuit());
    m_QuitButton->setEnabled(false);
    m_layout.place(m_QuitButton, grown(QRect(20, 236, 136, 20)), {true, false, false, true});
    connect(m_QuitButton, &QPushButton::clicked, this,
            [this] { guarded([this] { QuitButton_Pressed(); }); });

    // The same turning wheel as the details sheet's.
    m_ProgressWheel1 = new ProgressWheel(m_content);
    m_ProgressWheel1->setObjectName(QStringLiteral("ProgressWheel1"));
    m_ProgressWheel1->hide();
    m_layout.place(m_ProgressWheel1, grown(QRect(161, 240, 16, 16)), {true, false, false, true});

    m_Separator1 = new QFrame(m_content);
    m_Separator1->setObjectName(QStringLiteral("Separator1"));
    m_Separator1->setFrameShape(QFrame::HLine);
    m_Separator1->setFrameShadow(QFrame::Sunken);
    m_layout.place(m_Separator1, grown(QRect(20, 278, 420, 4)), {true, false, true, true});

    auto checkBox = [this](const QString& name, const QString& caption) {
        auto* c = new QCheckBox(caption, m_content);
        c->setObjectName(name);
        return c;
    };
    m_CheckBox1 = checkBox(QStringLiteral("CheckBox1"), Localized::kInfoCheck0());
    m_layout.place(m_CheckBox1, grown(QRect(20, 322, 420, 20)), {true, false, true, true});
    connect(m_CheckBox1, &QCheckBox::toggled, this,
            [this] { guarded([this] { CheckBox1_ValueChanged(); }); });
    m_CheckBox2 = checkBox(QStringLiteral("CheckBox2"), Localized::kInfoCheck1());
    m_layout.place(m_CheckBox2, grown(QRect(20, 294, 420, 20)), {true, false, true, true});
    connect(m_CheckBox2, &QCheckBox::toggled, this,
            [this] { guarded([this] { CheckBox2_ValueChanged(); }); });
    m_CheckBox3 = checkBox(QStringLiteral("CheckBox3"), Localized::kInfoCheck2());
    m_layout.place(m_CheckBox3, grown(QRect(20, 350, 248, 20)), {true, false, true, true});
    connect(m_CheckBox3, &QCheckBox::toggled, this,
            [this] { guarded([this] { CheckBox3_ValueChanged(); }); });

    m_Label2 = label(QStringLiteral("Label2"), Localized::kLabel_SavedVersion(), Qt::AlignRight);
    m_layout.place(m_Label2, grown(QRect(44, 65, 94, 20)), {true, true, false, false});

    m_LabelSaved = label(QStringLiteral("LabelSaved"), QString(), Qt::AlignLeft);
    m_LabelSaved->setFont(sizedFont(QApplication::font(), grown(14)));
    m_layout.place(m_LabelSaved, grown(QRect(145, 65, 311, 20)), {true, true, true, false});

    m_IgnoreButton =
        button(QStringLiteral("IgnoreButton"), MyGlobal::kDetect_Info_without_Limiting_Read_Size());
    m_IgnoreButton->setFont(sizedFont(QApplication::font(), grown(11)));
    // Raised above the compatible-version label it may cover in Japanese.
    m_IgnoreButton->setAutoFillBackground(true);
    m_IgnoreButton->hide();
    m_layout.place(m_IgnoreButton, grown(QRect(276, 350, 164, 20)), {false, false, true, true});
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
    // "Detect without Time Limit" stays beside "Activate the Quit Button" in
    // every language: on the compatible version's row it would cover that
    // row's text (the version, or "EPS の互換バージョン検出はオフです")
    // whenever a reading timed out.
    WindowEx::AdjustWindow(this);
    applyAnchors();
}

int InfoWindow::grown(int length) const {
    return Globals::grown(length, m_growth);
}

QRect InfoWindow::grown(QRect geometry) const {
    return Globals::grown(geometry, m_growth);
}

void InfoWindow::Event_Closing() {
    Preferences::pInfoWindowWidth = width();
}

bool InfoWindow::isAnchoredToBottom(const QWidget* control) const {
    return m_layout.isAnchoredToBottom(control);
}

QSize InfoWindow::layoutSize() const {
    return size() - QSize(0, m_bubbleSpaceHeight);
}

void InfoWindow::setBottomAnchor(const std::vector<QWidget*>& controls, bool on) {
    m_layout.setBottomAnchor(controls, on, layoutSize());
}

void InfoWindow::applyAnchors() {
    m_layout.apply(layoutSize());
    keepTwoRows();
}

void InfoWindow::keepTwoRows() {
    // While the list follows the bottom edge, a window cut shorter than its
    // layout (a small screen, a large font) costs the list rows down to two
    // whole ones; past that, the empty bands between the controls below the
    // list narrow before it gives up more.
    if (!m_layout.isAnchoredToBottom(m_Listbox1))
        return;
    const int twoRows = 2 * m_Listbox1->defaultRowHeight() + 2 * m_Listbox1->frameWidth();
    const int unsqueezed = m_Listbox1->height() - m_layout.squeezed();
    m_layout.squeezeBottom(twoRows - unsqueezed, grown(4));
}

void InfoWindow::setWindowHeight(int height, int minimum) {
    m_wantedHeight = height;
    m_wantedMinimum = minimum;
    setMinimumHeight(minimum);
    resize(width(), height);
    // Every change of height is fitted to the screen the window is on, so
    // that no control ends up below its edge: the screen may cut the
    // window shorter than asked.
    WindowEx::AdjustWindow(this);
    applyAnchors();
    if (m)
        m->setAnchor(bubbleAnchor());
}

void InfoWindow::changeWindowHeight(int change) {
    // A window the screen cut asks again for what its layout wants, so that
    // room given back (the bubble's, say) goes to the list first; a window
    // the user made taller keeps the extra.
    setWindowHeight(qMax(height(), m_wantedHeight) + change,
                    qMax(minimumHeight(), m_wantedMinimum) + change);
}

void InfoWindow::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    applyAnchors();
    showFileName();
    if (m)
        m->setAnchor(bubbleAnchor());
}

void InfoWindow::changeEvent(QEvent* event) {
    QDialog::changeEvent(event);
    // The window asks for move and resize only, but a window manager may
    // maximise it all the same (from its title bar, or a key): the window
    // goes back to its own size, between its minimum and maximum.
    if (event->type() == QEvent::WindowStateChange &&
        (windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen)))
        setWindowState(windowState() & ~(Qt::WindowMaximized | Qt::WindowFullScreen));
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
void InfoWindow::guarded(const std::function<void()>& handler) {
    try {
        handler();
    } catch (const std::exception& error) {
        Alerts::instance().messageBox(QString::fromLocal8Bit(error.what()));
    }
}
