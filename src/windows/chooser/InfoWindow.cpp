#include "windows/chooser/InfoWindow.h"

InfoWindow::InfoWindow(QWidget* parent) : QDialog(parent) {
    resize(460, 400);
}

InfoWindow::~InfoWindow() = default;

void InfoWindow::SetView(bool) {}

int InfoWindow::ShowModal() {
    return exec();
}

void InfoWindow::runAttachedWindow() {}

void InfoWindow::removeAttachedWindow() {}

void InfoWindow::closeAttachedWindow() {
    removeAttachedWindow();
}
