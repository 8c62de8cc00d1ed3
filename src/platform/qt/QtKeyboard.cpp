/*
 * Asks the window system for the current modifiers on every call; nothing is cached between calls.
 */
#include "platform/qt/QtKeyboard.h"

#include <QGuiApplication>

bool QtKeyboard::commandKey() {
    return QGuiApplication::queryKeyboardModifiers().testFlag(Qt::ControlModifier);
}

bool QtKeyboard::optionKey() {
    return QGuiApplication::queryKeyboardModifiers().testFlag(Qt::AltModifier);
}
