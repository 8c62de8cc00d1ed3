#pragma once

#include <QString>
#include <QtGlobal>

class QCheckBox;
class QSlider;

// The time-limit slider and its check box, shared by the preferences window
// and the details sheet.
namespace TimeLimitControls {

// The check box's caption for n seconds.
QString caption(qint64 n);

// Shows n seconds on the slider and in the check box's caption. A stored
// limit outside the slider's range (a hand-edited file) is named in the
// caption as stored, and stays stored until the user moves the slider.
void setSlider(QSlider* slider, QCheckBox* checkBox, qint64 n);

// Where the slider stands beside the check box and would cover part of its
// caption (the Japanese layouts), makes the check box as wide as its
// widest caption and starts the slider after it, keeping the slider's right
// edge. A slider that covers nothing stays where it is.
void keepClearOfCaption(QCheckBox* checkBox, QSlider* slider);

} // namespace TimeLimitControls
