#include "SliderJump.h"

#include <QMouseEvent>
#include <QSlider>
#include <QStyle>
#include <QStyleOptionSlider>

namespace SliderJump {

Press classify(const QSlider* slider, const QStyleOptionSlider& option, const QMouseEvent* event, int* value)
{
    const int width = slider->width();
    // Checked first: a slider without width still reports a handle.
    if (width <= 0)
        return Press::Ignore;
    const QRect handle = slider->style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderHandle, slider);
    if (handle.contains(event->position().toPoint()))
        return Press::Drag;
    const double minimum = slider->minimum();
    const double maximum = slider->maximum();
    const double exact = event->position().x() / width * (maximum - minimum) + minimum;
    // Clamped before the conversion: a double outside the int range has no
    // defined conversion.
    *value = int(qBound(minimum, exact, maximum));
    return Press::Jump;
}

} // namespace SliderJump
