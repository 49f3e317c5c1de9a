/*
 * Makes a QSlider jump to the pointer. Left-button presses and drags go through jumpTo, which
 * turns the pointer position into a value with valueAt, sets it, and emits sliderMovedX.
 * setValueSilently sets a value with the slider's signals blocked, then emits sliderMovedX.
 */
#include "VideoSlider.h"

#include <QMouseEvent>

VideoSlider::VideoSlider(QWidget* parent)
    : QSlider(parent)
{
}

VideoSlider::VideoSlider(Qt::Orientation orientation, QWidget* parent)
    : QSlider(orientation, parent)
{
}

void VideoSlider::setValueSilently(int value)
{
    const bool wasBlocked = blockSignals(true);
    setValue(value);
    // This restores the earlier blocked state instead of unblocking, so a caller that had signals
    // blocked keeps them blocked.
    blockSignals(wasBlocked);
    // This emits value() rather than the argument because setValue clamps to the range: 150 in a
    // range of 0 to 100 gives 100.
    emit sliderMovedX(this->value());
}

bool VideoSlider::valueAt(const QPoint& position, const QSize& size, Qt::Orientation orientation, int minimum,
                          int maximum, int* value)
{
    // 64-bit products: a range near the whole int span times a pixel offset
    // does not fit in 32 bits. The offset is kept inside the slider, so the
    // result lies within the range.
    const qint64 span = qint64(maximum) - qint64(minimum);
    if (orientation == Qt::Horizontal) {
        const qint64 length = size.width();
        if (length <= 0)
            return false;
        // A pointer outside the slider is clamped to its ends. For example, width 200, range 0 to
        // 1000 and x 50 give 0 + 1000 * 50 / 200 = 250.
        const qint64 x = qBound(qint64(0), qint64(position.x()), length);
        *value = int(minimum + span * x / length);
    } else {
        const qint64 length = size.height();
        if (length <= 0)
            return false;
        // Vertical sliders grow upward, so the distance from the bottom is used: height 100 and y
        // 25 give 75, which is three quarters of the range.
        const qint64 fromBottom = qBound(qint64(0), length - position.y(), length);
        *value = int(minimum + fromBottom * span / length);
    }
    return true;
}

void VideoSlider::jumpTo(QMouseEvent* event)
{
    int target = 0;
    if (!valueAt(event->position().toPoint(), size(), orientation(), minimum(), maximum(), &target)) {
        // Ignoring the event lets it pass to the parent when the slider has no length.
        event->ignore();
        return;
    }
    event->accept();
    setValue(target);
    emit sliderMovedX(value());
}

void VideoSlider::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    jumpTo(event);
}

void VideoSlider::mouseMoveEvent(QMouseEvent* event)
{
    // buttons() is checked rather than button(), because during a move button() is NoButton.
    if (!(event->buttons() & Qt::LeftButton)) {
        event->ignore();
        return;
    }
    jumpTo(event);
}
