#pragma once

#include <QtGlobal>

class QCheckBox;
class QSlider;

// The time-limit slider and its check box, shared by the preferences window
// and the details sheet.
namespace TimeLimitControls {

// Shows n seconds on the slider and in the check box's caption. A stored
// limit outside the slider's range (a hand-edited file) is named in the
// caption as stored, and stays stored until the user moves the slider.
void setSlider(QSlider* slider, QCheckBox* checkBox, qint64 n);

} // namespace TimeLimitControls
