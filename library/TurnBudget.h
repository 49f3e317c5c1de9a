#pragma once

#include <QElapsedTimer>
#include <QObject>

// How long the current turn of the GUI thread's event loop has run so far.
//
// Work that the library page splits over turns (reading the listing,
// adding rows, its finishing steps) comes from several queues, and one
// pass of the loop delivers every posted event and every due timer: pieces
// that each keep to a budget of their own can still add up to a long
// turn. Each piece asks how much of the turn is gone and keeps the sum
// within its budget. A turn starts with the first event the loop delivers
// after it woke up, or where a pass that does not wait starts (nested
// passes included), and ends where the loop next looks for events.
// GUI thread only.
class TurnBudget : public QObject
{
    Q_OBJECT

public:
    // Milliseconds since the current turn started; the first call in a
    // turn that delivered no event yet starts it.
    static qint64 elapsedMs();
    // True while the current turn has run less than `budgetMs`.
    static bool within(int budgetMs) { return elapsedMs() < budgetMs; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    TurnBudget();
    static TurnBudget* instance();
    void startTurn();

    QElapsedTimer m_clock;
    bool m_started = false;
};
