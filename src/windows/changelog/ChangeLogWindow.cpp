#include "windows/changelog/ChangeLogWindow.h"

#include <QPointer>

ChangeLogWindow::ChangeLogWindow(QWidget* parent) : QWidget(parent, Qt::Window) {
    setAttribute(Qt::WA_DeleteOnClose);
}

ChangeLogWindow::~ChangeLogWindow() = default;

void ChangeLogWindow::Show() {
    show();
    raise();
    activateWindow();
}

ChangeLogWindow* TheChangeLogWindow() {
    static QPointer<ChangeLogWindow> current;
    if (!current)
        current = new ChangeLogWindow();
    return current;
}
