#include "windows/preferences/TimeLimitControls.h"

#include <QCheckBox>
#include <QSignalBlocker>
#include <QSlider>

#include <algorithm>

#include "texts/Localized.h"

namespace TimeLimitControls {

void setSlider(QSlider* slider, QCheckBox* checkBox, qint64 n) {
    if (n >= slider->minimum() && n <= slider->maximum()) {
        slider->setValue(static_cast<int>(n));
    } else {
        const QSignalBlocker block(slider);
        slider->setValue(
            static_cast<int>(std::clamp<qint64>(n, slider->minimum(), slider->maximum())));
    }
    checkBox->setText(Localized::kLabel_TimeLimit() + QString::number(n) + QLatin1Char(' ') +
                      Localized::kSeconds());
}

} // namespace TimeLimitControls
