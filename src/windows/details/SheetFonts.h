#pragma once

#include <QFont>
#include <QWidget>

// The details sheet is laid out in pixels of the window's coordinates, and
// its fonts are sized in the same pixels: each text keeps its size against
// the control it sits in.
namespace SheetFonts {

// The widget's font at the given size in pixels.
inline QFont ofSize(const QWidget* widget, int pixels) {
    QFont font = widget->font();
    font.setPixelSize(pixels);
    return font;
}

} // namespace SheetFonts
