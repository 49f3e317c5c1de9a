/*
 * Paints a rotating ring of twelve capsules driven by a widget timer. startAnimation starts the
 * timer, each tick advances m_angle by 30 degrees and repaints, and stopAnimation kills the timer.
 * When stopped, the widget paints nothing unless displayedWhenStopped is set.
 */
#include "SpinnerIndicator.h"

#include <QPainter>
#include <QTimerEvent>

SpinnerIndicator::SpinnerIndicator(QWidget* parent)
    : QWidget(parent)
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setFocusPolicy(Qt::NoFocus);
}

QSize SpinnerIndicator::sizeHint() const
{
    return QSize(20, 20);
}

int SpinnerIndicator::heightForWidth(int width) const
{
    return width;
}

void SpinnerIndicator::startAnimation()
{
    m_angle = 0;
    // Calling this while already running only resets the angle, so a second timer is never
    // started.
    if (m_timerId == -1)
        m_timerId = startTimer(m_delay, Qt::CoarseTimer);
}

void SpinnerIndicator::stopAnimation()
{
    if (m_timerId != -1)
        killTimer(m_timerId);
    m_timerId = -1;
    update();
}

void SpinnerIndicator::setAnimationDelay(int delay)
{
    m_delay = delay;
    if (m_timerId != -1) {
        killTimer(m_timerId);
        m_timerId = startTimer(m_delay, Qt::CoarseTimer);
    }
}

void SpinnerIndicator::setDisplayedWhenStopped(bool state)
{
    m_displayedWhenStopped = state;
    update();
}

void SpinnerIndicator::setColor(QColor color)
{
    m_color = color;
    update();
}

void SpinnerIndicator::timerEvent(QTimerEvent* event)
{
    if (event->timerId() != m_timerId) {
        QWidget::timerEvent(event);
        return;
    }
    // Twelve ticks make a full turn; at the default 40 ms delay that is 480 ms.
    m_angle = (m_angle + 30) % 360;
    update();
}

void SpinnerIndicator::paintEvent(QPaintEvent*)
{
    if (!m_displayedWhenStopped && !isAnimated())
        return;

    const int side = qMin(width(), height());
    const int outerRadius = int((side - 1) * 0.5);
    // For a 20-pixel side: outerRadius = 9, capsuleLength = 9 − int(3.61) = 6, capsuleWidth =
    // int(2.1) = 2 and cornerRadius = 1.
    const int capsuleLength = outerRadius - int((side - 1) * 0.5 * 0.38);
    const int capsuleWidth = side > 32 ? int(capsuleLength * 0.23) : int(capsuleLength * 0.35);
    const int cornerRadius = capsuleWidth / 2;

    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    for (int i = 0; i < 12; ++i) {
        QColor capsule = m_color;
        capsule.setAlphaF(1.0f - float(i) / 12.0f);
        painter.setBrush(capsule);
        painter.save();
        painter.translate((width() - 1) / 2, (height() - 1) / 2);
        // Capsule i sits 30·i degrees behind the first and is fainter by i/12, which forms the
        // fading tail.
        painter.rotate(m_angle - 30 * i);
        painter.drawRoundedRect(int(-capsuleWidth * 0.5), -outerRadius, capsuleWidth, capsuleLength, cornerRadius,
                                cornerRadius);
        painter.restore();
    }
}
