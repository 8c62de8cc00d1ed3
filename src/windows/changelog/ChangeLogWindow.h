#pragma once

#include <QWidget>

// The change log: the maker's web page in a window of its own, without
// navigation. At most one exists: get it from TheChangeLogWindow().
class ChangeLogWindow : public QWidget {
    Q_OBJECT
public:
    explicit ChangeLogWindow(QWidget* parent = nullptr);
    ~ChangeLogWindow() override;

    // Shows the window non-modally and brings it to the front.
    void Show();
};

// The open change-log window, or a new one that starts loading the page.
// Held weakly: once the window is closed the next call creates a new one.
// Never returns null.
ChangeLogWindow* TheChangeLogWindow();
