/*
 * Integer slider that jumps to a press beside the handle, reports the value on release, and passes
 * the wheel on to its parent.
 */
#include "QContinuesSlider.h"

#include "SliderJump.h"

#include <QMouseEvent>
#include <QStyleOptionSlider>

QContinuesSlider::QContinuesSlider(QWidget* parent)
    : QSlider(parent)
{
    setOrientation(Qt::Horizontal);
    setSingleStep(1);
    setFocusPolicy(Qt::NoFocus);
    connect(this, &QSlider::sliderMoved, this, &QContinuesSlider::valueChanging);
}

void QContinuesSlider::setValue(int Value, bool BlockSignals)
{
    // The inherited valueChanged is silenced during the set and emitted explicitly below, so it
    // fires even when the value did not change.
    const bool wasBlocked = blockSignals(true);
    QSlider::setValue(Value);
    blockSignals(wasBlocked);
    if (!BlockSignals)
        emit valueChanged(Value);
}

void QContinuesSlider::setValue(int Value)
{
    setValue(Value, false);
}

void QContinuesSlider::mousePressEvent(QMouseEvent* event)
{
    m_jumped = false;
    QStyleOptionSlider option;
    initStyleOption(&option);
    int target = 0;
    const SliderJump::Press press = SliderJump::classify(this, option, event, &target);
    if (press == SliderJump::Press::Drag)
        return QSlider::mousePressEvent(event);
    // A press that is neither a drag nor a jump is ignored, so the parent receives it.
    event->setAccepted(press == SliderJump::Press::Jump);
    if (press == SliderJump::Press::Jump) {
        m_jumped = true;
        QSlider::setValue(target);
    }
}

void QContinuesSlider::mouseReleaseEvent(QMouseEvent* event)
{
    QSlider::mouseReleaseEvent(event);
    // After a jump, QSlider::setValue has already signalled if the value changed; otherwise the
    // value at release is reported here.
    if (!m_jumped)
        emit valueChanged(value());
    m_jumped = false;
}

void QContinuesSlider::wheelEvent(QWheelEvent* event)
{
    // QWidget's handler ignores the event, so it goes on to the parent.
    QWidget::wheelEvent(event);
}
