#pragma once

class QMouseEvent;
class QSlider;
class QStyleOptionSlider;

// Shared by the sliders whose press beside the handle sets the value at the
// pointer directly.
namespace SliderJump {

// What a left press does: nothing on a slider without width, a drag on the
// handle (as the style draws it for option, from initStyleOption), otherwise
// a jump to *value = int(x / width * (maximum - minimum) + minimum), worked
// out in double precision and kept within the range.
enum class Press { Ignore, Drag, Jump };
Press classify(const QSlider* slider, const QStyleOptionSlider& option, const QMouseEvent* event, int* value);

} // namespace SliderJump
