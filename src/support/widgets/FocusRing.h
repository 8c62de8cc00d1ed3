#pragma once

#include <QWidget>

// A ring in the highlight colour around a control while it has the
// keyboard focus, for controls whose style shows no focus of their own (a
// list without a selected row gives no sign that keys will reach it). The
// ring lies over the control's border, takes no input and follows the
// control's size.
class FocusRing : public QWidget {
    Q_OBJECT

public:
    explicit FocusRing(QWidget* control);

    static constexpr int kWidth = 2;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void follow();
};
