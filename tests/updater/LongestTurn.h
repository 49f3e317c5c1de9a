#pragma once

#include <QTimer>
#include <QtGlobal>

#include <ctime>

// How much processor time, at worst, the GUI thread spent in one turn of
// its event loop while this lives: a 1 ms timer beats in every loop, nested
// ones included, and the thread's own CPU clock is read at each beat, so
// the largest step between two beats is the longest turn of the loop. The
// thread's CPU time, not the wall clock: time the thread waits for a
// processor on a busy machine is not work of the program's.
class LongestTurn
{
public:
    LongestTurn()
    {
        m_timer.setTimerType(Qt::PreciseTimer);
        m_timer.setInterval(1);
        QObject::connect(&m_timer, &QTimer::timeout, [this] { beat(); });
        m_last = threadCpuNs();
        m_timer.start();
    }

    // Up to now, the stretch since the last beat included.
    double longestCpuMs() const { return double(qMax(m_longest, threadCpuNs() - m_last)) / 1e6; }

private:
    static qint64 threadCpuNs()
    {
        timespec now{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
        return qint64(now.tv_sec) * 1000000000 + now.tv_nsec;
    }

    void beat()
    {
        const qint64 now = threadCpuNs();
        m_longest = qMax(m_longest, now - m_last);
        m_last = now;
    }

    QTimer m_timer;
    qint64 m_last = 0;
    qint64 m_longest = 0;
};
