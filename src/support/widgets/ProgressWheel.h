#pragma once

#include <QWidget>

class QTimer;

// The small turning wheel that tells the user the program is busy (a reading,
// a version being asked to quit). It
// turns only while it is visible.
class ProgressWheel : public QWidget {
    Q_OBJECT
public:
    explicit ProgressWheel(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    QTimer* m_timer = nullptr;
    int m_step = 0;
};
