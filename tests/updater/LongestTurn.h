#pragma once

#include <QElapsedTimer>
#include <QTimer>
#include <QtGlobal>

// How long, at worst, the GUI thread's event loop went without coming
// round while this lives: a 1 ms timer beats in every loop, nested ones
// included, so the longest gap between two beats is the longest turn of
// the loop (plus at most the period).
class LongestTurn
{
public:
    LongestTurn()
    {
        m_timer.setTimerType(Qt::PreciseTimer);
        m_timer.setInterval(1);
        QObject::connect(&m_timer, &QTimer::timeout, [this] { beat(); });
        m_clock.start();
        m_last = 0;
        m_timer.start();
    }

    // Up to now, the stretch since the last beat included.
    double longestMs() const { return double(qMax(m_longest, m_clock.nsecsElapsed() - m_last)) / 1e6; }

private:
    void beat()
    {
        const qint64 now = m_clock.nsecsElapsed();
        m_longest = qMax(m_longest, now - m_last);
        m_last = now;
    }

    QTimer m_timer;
    QElapsedTimer m_clock;
    qint64 m_last = 0;
    qint64 m_longest = 0;
};
