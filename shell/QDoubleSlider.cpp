/*
 * Slider over doubles stored as integer units. A double is multiplied by scaleFactor and clamped
 * into the int range. The constructor's connection relays every int value change as
 * valueChanged(double). Presses are sorted by SliderJump as in QContinuesSlider, and the wheel
 * goes on to the parent.
 */
#include "QDoubleSlider.h"

#include "SliderJump.h"

#include <QMouseEvent>
#include <QStyleOptionSlider>

#include <limits>

QDoubleSlider::QDoubleSlider(QWidget* parent)
    : QSlider(parent)
{
    connect(this, qOverload<int>(&QSlider::valueChanged), this, qOverload<int>(&QDoubleSlider::setValue));
    setSingleStep(1);
    setOrientation(Qt::Horizontal);
    setFocusPolicy(Qt::NoFocus);
    connect(this, &QSlider::sliderMoved, this, [this](int v) { emit valueChanging(v / scaleFactor); });
}

int QDoubleSlider::toUnits(double value)
{
    const double units = scaleFactor * value;
    // Negated comparisons make NaN fail both tests and clamp to the int minimum; each infinity
    // clamps to its own end.
    if (!(units > double(std::numeric_limits<int>::min())))
        return std::numeric_limits<int>::min();
    if (!(units < double(std::numeric_limits<int>::max())))
        return std::numeric_limits<int>::max();
    return int(units);
}

void QDoubleSlider::setRange(double minimum, double maximum)
{
    QSlider::setRange(toUnits(minimum), toUnits(maximum));
    // Emits the doubles as given, while setMinimum and setMaximum emit the stored units scaled
    // back.
    emit rangeChanged(minimum, maximum);
}

void QDoubleSlider::setMinimum(double minimum)
{
    QSlider::setMinimum(toUnits(minimum));
    emit rangeChanged(this->minimum() / scaleFactor, maximum() / scaleFactor);
}

void QDoubleSlider::setMaximum(double maximum)
{
    QSlider::setMaximum(toUnits(maximum));
    emit rangeChanged(minimum() / scaleFactor, this->maximum() / scaleFactor);
}

void QDoubleSlider::setValue(int value)
{
    emit valueChanged(value / scaleFactor);
}

void QDoubleSlider::setValue(double Value, bool BlockSignals)
{
    // Blocking stops the int signal and its relay; signals are left unblocked afterwards, whatever
    // their state was before.
    blockSignals(BlockSignals);
    QSlider::setValue(toUnits(Value));
    if (!BlockSignals)
        emit valueChanged(Value);
    blockSignals(false);
}

void QDoubleSlider::setValue(double Value)
{
    setValue(Value, false);
}

void QDoubleSlider::mousePressEvent(QMouseEvent* event)
{
    m_jumped = false;
    QStyleOptionSlider option;
    initStyleOption(&option);
    int units = 0;
    const SliderJump::Press press = SliderJump::classify(this, option, event, &units);
    if (press == SliderJump::Press::Drag)
        return QSlider::mousePressEvent(event);
    event->setAccepted(press == SliderJump::Press::Jump);
    if (press != SliderJump::Press::Jump)
        return;
    m_jumped = true;
    // Unblocked here, so QSlider::setValue also raises the int signal when the value changes, and
    // the constructor's connection relays that as a double.
    blockSignals(false);
    // The units themselves: scaling the double back up could land one unit low.
    QSlider::setValue(units);
    emit valueChanged(units / scaleFactor);
}

void QDoubleSlider::mouseReleaseEvent(QMouseEvent* event)
{
    QSlider::mouseReleaseEvent(event);
    if (!m_jumped)
        emit valueChanged(value() / scaleFactor);
    m_jumped = false;
}

void QDoubleSlider::mouseMoveEvent(QMouseEvent* event)
{
    QSlider::mouseMoveEvent(event);
}

void QDoubleSlider::wheelEvent(QWheelEvent* event)
{
    QWidget::wheelEvent(event);
}
