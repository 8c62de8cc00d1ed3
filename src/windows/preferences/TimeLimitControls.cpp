#include "windows/preferences/TimeLimitControls.h"

#include <QCheckBox>
#include <QSignalBlocker>
#include <QSlider>

#include <algorithm>

#include "texts/Localized.h"

namespace TimeLimitControls {

namespace {

// Room between the end of the caption and the slider's track.
constexpr int kGap = 8;

// The width the check box needs for the longest caption the slider can
// name, so that the slider does not move as the number changes.
int widestCaptionWidth(QCheckBox* checkBox, const QSlider* slider) {
    const QString shown = checkBox->text();
    int widest = 0;
    for (const qint64 n : {qint64(slider->minimum()), qint64(slider->maximum())}) {
        checkBox->setText(caption(n));
        widest = std::max(widest, checkBox->sizeHint().width());
    }
    checkBox->setText(shown);
    return std::max(widest, checkBox->sizeHint().width());
}

} // namespace

QString caption(qint64 n) {
    return Localized::kLabel_TimeLimit() + QString::number(n) + QLatin1Char(' ') +
           Localized::kSeconds();
}

void setSlider(QSlider* slider, QCheckBox* checkBox, qint64 n) {
    if (n >= slider->minimum() && n <= slider->maximum()) {
        slider->setValue(static_cast<int>(n));
    } else {
        const QSignalBlocker block(slider);
        slider->setValue(
            static_cast<int>(std::clamp<qint64>(n, slider->minimum(), slider->maximum())));
    }
    checkBox->setText(caption(n));
}

void keepClearOfCaption(QCheckBox* checkBox, QSlider* slider) {
    const int needed = widestCaptionWidth(checkBox, slider);
    const int captionEnd = checkBox->x() + needed + kGap;
    if (slider->x() < captionEnd) {
        // The two frames meet where the caption ends: the check box, created
        // after the slider, would otherwise take the clicks on the slider's
        // left part.
        const int right = slider->x() + slider->width();
        slider->setGeometry(captionEnd, slider->y(), std::max(right - captionEnd, 0),
                            slider->height());
        checkBox->resize(needed, checkBox->height());
    } else if (checkBox->width() < needed) {
        checkBox->resize(needed, checkBox->height());
    }
}

} // namespace TimeLimitControls
