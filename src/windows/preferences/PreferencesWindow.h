#pragma once

#include <QWidget>

class QButtonGroup;
class QCheckBox;
class QFrame;
class QLabel;
class QRadioButton;
class QSlider;

// The preferences window: the opening condition, the time limit and the EPS
// option. Every change is stored into its settings value at once; there is
// no OK or Cancel and closing stores nothing further. At most one exists:
// get it from ThePreferencesWindow().
class PreferencesWindow : public QWidget {
    Q_OBJECT
public:
    // Sizes at the default font; a larger font grows them.
    static constexpr int kWidth = 608;
    // The content area's size; a menu bar in the window adds its height.
    static constexpr int kHeight = 254;

    // Builds the window and its controls, sets them from the settings values
    // and makes the window visible.
    explicit PreferencesWindow(QWidget* parent = nullptr);
    ~PreferencesWindow() override;

    // Shows the window non-modally and brings it to the front.
    void Show();

    QLabel* Label1() const;
    QRadioButton* ConditionsRadioButton(int index) const;
    QFrame* Separator1() const;
    QCheckBox* CheckBoxTimeLimit() const;
    QSlider* Slider1() const;
    QCheckBox* CheckBoxNotEPSCompatible() const;

    // Shows the time limit n in the slider and names it in the caption of
    // the time-limit check box.
    void setSlider(qint64 n);

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    friend PreferencesWindow* ThePreferencesWindow();

    void Layout();
    void CreateControls();
    void Event_Opening();

    void ConditionsRadioButton_ValueChanged(int index);
    void CheckBoxTimeLimit_ValueChanged();
    void Slider1_ValueChanged();
    void CheckBoxNotEPSCompatible_ValueChanged();

    // A length or a frame of the default-font layout, grown with the font.
    int grown(int length) const;
    QRect grown(const QRect& frame) const;

    // The controls' parent: the window below its menu bar, where it has one.
    QWidget* m_content = nullptr;
    QButtonGroup* m_conditions = nullptr;
    bool m_closed = false; // closed and waiting for its deletion
    double m_growth = 1.0;
};

// The open preferences window, or a new one. Held weakly: once the window is
// closed the next call creates a new one. Never returns null.
PreferencesWindow* ThePreferencesWindow();
