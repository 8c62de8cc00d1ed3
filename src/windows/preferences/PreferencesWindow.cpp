/*
 * Builds the preferences window's controls at fixed positions scaled with the application font,
 * fills them from the Preferences values and writes each user change straight back to those
 * values. The constructor runs Layout (size, growth factor, content area), then CreateControls
 * (named widgets, wired signals), then Event_Opening (stored values loaded); each step relies on
 * what the one before it set. Controls are not kept in fields: the accessors find them again by
 * object name. ThePreferencesWindow keeps at most one live window and builds a new one once the
 * current one is closed.
 */
#include "windows/preferences/PreferencesWindow.h"
#include "windows/preferences/TimeLimitControls.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QFrame>
#include <QLabel>
#include <QPointer>
#include <QRadioButton>
#include <QScreen>
#include <QSlider>

#include <algorithm>

#include "settings/Preferences.h"
#include "support/widgets/FontGrowth.h"
#include "support/widgets/ModalExemption.h"
#include "support/widgets/WindowMenuBar.h"
#include "texts/Localized.h"

namespace {

// Prefix of the three radio buttons' object names; radioObjectName(2) gives
// "ConditionsRadioButton_2", and ConditionsRadioButton() finds the buttons only because it builds
// names the same way.
const QString kRadioName = QStringLiteral("ConditionsRadioButton");

QString radioObjectName(int index) {
    return kRadioName + QLatin1Char('_') + QString::number(index);
}

} // namespace

PreferencesWindow::PreferencesWindow(QWidget* parent) : QWidget(parent, Qt::Window) {
    // The tray's menu opens the window also while a chooser window is up.
    ModalExemption::apply(this);
    Layout();
    CreateControls();
    Event_Opening();
    show();
}

PreferencesWindow::~PreferencesWindow() = default;

void PreferencesWindow::Layout() {
    // Closing discards the window; ThePreferencesWindow() then makes a new
    // one that reads the settings afresh.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(Localized::kTaviAiPreferences());
    // The flags are replaced as a whole, so the window gets a title and a close button and nothing
    // else; this comes before show() in the constructor.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    m_content = WindowMenuBar::instance().installOn(this);
    // Laid out for the default font; a larger one grows the whole window.
    m_growth = Globals::fontGrowth(QApplication::font());
    // kWidth and kHeight (608 and 254) both go through grown(), but only the height adds the menu
    // bar's height, since kHeight counts the content area alone.
    const int width = grown(kWidth);
    const int height = grown(kHeight) + WindowMenuBar::barHeight(this);
    setFixedSize(width, height);
    // With no primary screen the window keeps the position it was given.
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        // The window's own area centred: its frame may already be known.
        QRect frame(0, 0, width, height);
        frame.moveCenter(screen->availableGeometry().center());
        setGeometry(frame);
    }
}

void PreferencesWindow::CreateControls() {
    auto* label = new QLabel(m_content);
    label->setObjectName(QStringLiteral("Label1"));
    label->setText(Localized::kLabe_Prefs0());
    label->setGeometry(grown(QRect(26, 20, 568, 20)));
    QFont bold = label->font();
    bold.setBold(true);
    label->setFont(bold);
    label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    label->setTextInteractionFlags(Qt::NoTextInteraction);

    // A button's id is the index stored in pConditionsForOpeningAiFile, so captions and frames
    // must stay in the order of the stored meanings.
    m_conditions = new QButtonGroup(this);
    m_conditions->setExclusive(true);
    const QString captions[3] = {Localized::kLabe_Prefs1(), Localized::kLabe_Prefs2(),
                                 Localized::kLabe_Prefs3()};
    const QRect frames[3] = {QRect(40, 52, 568, 19), QRect(40, 81, 548, 19),
                             QRect(40, 110, 548, 19)};
    for (int index = 0; index < 3; ++index) {
        auto* radio = new QRadioButton(m_content);
        radio->setObjectName(radioObjectName(index));
        m_conditions->addButton(radio, index);
        radio->setText(captions[index]);
        radio->setGeometry(grown(frames[index]));
        radio->setChecked(index == 0);
    }
    // Bound after the initial selection so that building raises nothing.
    connect(m_conditions, &QButtonGroup::idToggled, this, [this](int id, bool checked) {
        // idToggled fires for the button being unchecked as well as the one being checked; only
        // the checked one's id is stored.
        if (checked)
            ConditionsRadioButton_ValueChanged(id);
    });

    auto* separator = new QFrame(m_content);
    separator->setObjectName(QStringLiteral("Separator1"));
    separator->setFrameShape(QFrame::HLine);
    separator->setFrameShadow(QFrame::Sunken);
    separator->setGeometry(grown(QRect(26, 151, 562, 4)));

    auto* timeLimit = new QCheckBox(m_content);
    timeLimit->setObjectName(QStringLiteral("CheckBoxTimeLimit"));
    timeLimit->setText(Localized::kLabel_TimeLimit());
    timeLimit->setGeometry(grown(QRect(26, 200, 216, 20)));
    // Checked before the connection is made, so nothing is stored yet; Event_Opening then sets the
    // real value.
    timeLimit->setChecked(true);
    connect(timeLimit, &QCheckBox::toggled, this,
            &PreferencesWindow::CheckBoxTimeLimit_ValueChanged);

    auto* slider = new QSlider(Qt::Horizontal, m_content);
    slider->setObjectName(QStringLiteral("Slider1"));
    slider->setGeometry(grown(QRect(250, 200, 336, 26)));
    // Range 1 to 10 bounds what the slider can show; setSlider clamps stored values outside it.
    // The value 3 below is set before connecting, so it stores nothing.
    slider->setRange(1, 10);
    slider->setSingleStep(1);
    slider->setPageStep(1);
    slider->setTickPosition(QSlider::TicksBelow);
    slider->setTickInterval(1);
    slider->setTracking(true); // each whole value is reported while dragging
    slider->setValue(3);
    connect(slider, &QSlider::valueChanged, this, &PreferencesWindow::Slider1_ValueChanged);

    auto* eps = new QCheckBox(m_content);
    eps->setObjectName(QStringLiteral("CheckBoxNotEPSCompatible"));
    eps->setText(Localized::kLabel_NotDetectCompatibleVerEPS());
    // Sits above the time-limit row (y 167 against 200) although it is created last.
    eps->setGeometry(grown(QRect(26, 167, 509, 20)));
    eps->setChecked(true);
    connect(eps, &QCheckBox::toggled, this,
            &PreferencesWindow::CheckBoxNotEPSCompatible_ValueChanged);

    // Focus follows the order of creation, not the order on screen.
    setTabOrder(ConditionsRadioButton(0), ConditionsRadioButton(1));
    setTabOrder(ConditionsRadioButton(1), ConditionsRadioButton(2));
    setTabOrder(ConditionsRadioButton(2), timeLimit);
    setTabOrder(timeLimit, slider);
    setTabOrder(slider, eps);
}

void PreferencesWindow::Event_Opening() {
    const qint64 condition = Preferences::pConditionsForOpeningAiFile;
    if (QRadioButton* radio = condition >= 0 && condition <= 2
                                  ? ConditionsRadioButton(static_cast<int>(condition))
                                  : nullptr) {
        // Checking fires idToggled, which writes the same index back; for index 0, already
        // checked, nothing fires.
        radio->setChecked(true);
    } else {
        // A hand-edited condition that no member stands for: show none
        // selected, and keep the stored value until the user picks one.
        m_conditions->setExclusive(false);
        const QSignalBlocker block(m_conditions);
        for (QAbstractButton* button : m_conditions->buttons())
            button->setChecked(false);
        m_conditions->setExclusive(true);
    }
    // Each setter that changes a control fires its signal, and the handler stores the same value
    // back.
    CheckBoxTimeLimit()->setChecked(Preferences::pUseTimeLimit);
    // Example: a stored 25 with the range 1 to 10 leaves the slider at 10 without a signal, the
    // caption names 25, and pTimeLimit stays 25.
    setSlider(Preferences::pTimeLimit);
    CheckBoxNotEPSCompatible()->setChecked(Preferences::pIsNotDetectEPSCompatibleVer);

    if (Localized::isJapanese()) {
        QSlider* slider = Slider1();
        // The left edge moves in by grown(90) and the right edge by grown(90) plus grown(40);
        // keepClearOfCaption then keeps that right edge.
        slider->setGeometry(slider->x() - grown(90), slider->y(), slider->width() - grown(40),
                            slider->height());
        // Moved that far, the slider would cover the caption's number.
        TimeLimitControls::keepClearOfCaption(CheckBoxTimeLimit(), slider);
    }
}

int PreferencesWindow::grown(int length) const {
    return Globals::grown(length, m_growth);
}

QRect PreferencesWindow::grown(const QRect& frame) const {
    return Globals::grown(frame, m_growth);
}

// For a window that is already visible, show() changes nothing; raise and activateWindow are what
// bring it forward.
void PreferencesWindow::Show() {
    show();
    raise();
    activateWindow();
}

void PreferencesWindow::setSlider(qint64 n) {
    TimeLimitControls::setSlider(Slider1(), CheckBoxTimeLimit(), n);
}

void PreferencesWindow::ConditionsRadioButton_ValueChanged(int index) {
    Preferences::pConditionsForOpeningAiFile = index;
}

void PreferencesWindow::CheckBoxTimeLimit_ValueChanged() {
    Preferences::pUseTimeLimit = CheckBoxTimeLimit()->isChecked();
}

void PreferencesWindow::Slider1_ValueChanged() {
    // The value comes from the slider, so it lies between 1 and 10. setSlider sets the same value
    // again, which emits nothing because it is unchanged, and updates the number in the caption.
    const int value = Slider1()->value();
    Preferences::pTimeLimit = value;
    setSlider(value);
}

void PreferencesWindow::CheckBoxNotEPSCompatible_ValueChanged() {
    Preferences::pIsNotDetectEPSCompatibleVer = CheckBoxNotEPSCompatible()->isChecked();
}

// Each accessor searches the children by object name on every call; a name changed in
// CreateControls but not here makes it return null.
QLabel* PreferencesWindow::Label1() const {
    return findChild<QLabel*>(QStringLiteral("Label1"));
}

// An index outside 0 to 2 finds no button and returns null; Event_Opening checks the range before
// calling.
QRadioButton* PreferencesWindow::ConditionsRadioButton(int index) const {
    return findChild<QRadioButton*>(radioObjectName(index));
}

QFrame* PreferencesWindow::Separator1() const {
    return findChild<QFrame*>(QStringLiteral("Separator1"));
}

QCheckBox* PreferencesWindow::CheckBoxTimeLimit() const {
    return findChild<QCheckBox*>(QStringLiteral("CheckBoxTimeLimit"));
}

QSlider* PreferencesWindow::Slider1() const {
    return findChild<QSlider*>(QStringLiteral("Slider1"));
}

QCheckBox* PreferencesWindow::CheckBoxNotEPSCompatible() const {
    return findChild<QCheckBox*>(QStringLiteral("CheckBoxNotEPSCompatible"));
}

void PreferencesWindow::closeEvent(QCloseEvent* event) {
    QWidget::closeEvent(event);
    // m_closed marks the window as gone while its WA_DeleteOnClose deletion is still pending.
    if (event->isAccepted())
        m_closed = true;
}

PreferencesWindow* ThePreferencesWindow() {
    // A weak reference: a closed window is deleted and never handed out
    // again, even before its deferred deletion has run.
    static QPointer<PreferencesWindow> current;
    // The replacement reads the Preferences values afresh and is already shown by its constructor.
    if (!current || current->m_closed)
        current = new PreferencesWindow();
    return current;
}
