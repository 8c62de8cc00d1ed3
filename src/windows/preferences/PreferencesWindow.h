#pragma once

#include <QWidget>

class QCheckBox;
class QFrame;
class QLabel;
class QRadioButton;
class QSlider;

// The preferences window: the opening condition, the time limit and the EPS
// option. Every change is stored into its settings value at once; there is
// no OK or Cancel. At most one exists: get it from ThePreferencesWindow().
class PreferencesWindow : public QWidget {
    Q_OBJECT
public:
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

    void setSlider(qint64 n);
};

// The open preferences window, or a new one. Held weakly: once the window is
// closed the next call creates a new one. Never returns null.
PreferencesWindow* ThePreferencesWindow();
