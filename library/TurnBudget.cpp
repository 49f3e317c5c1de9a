#include "TurnBudget.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QPointer>

TurnBudget::TurnBudget()
    : QObject(QCoreApplication::instance())
{
    // Every pass of the loop tells one of the two before it looks for
    // events: one that may wait, aboutToBlock (the turn then starts with
    // the first event after the wait); one that does not, awake.
    if (QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance()) {
        connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, this, [this] { m_started = false; });
        connect(dispatcher, &QAbstractEventDispatcher::awake, this, [this] { startTurn(); });
    }
    if (QCoreApplication* app = QCoreApplication::instance())
        app->installEventFilter(this);
}

TurnBudget* TurnBudget::instance()
{
    // One per application: a test's next application gets its own.
    static QPointer<TurnBudget> budget;
    if (!budget && QCoreApplication::instance())
        budget = new TurnBudget;
    return budget;
}

void TurnBudget::startTurn()
{
    m_clock.start();
    m_started = true;
}

bool TurnBudget::eventFilter(QObject* watched, QEvent* event)
{
    if (!m_started)
        startTurn();
    return QObject::eventFilter(watched, event);
}

qint64 TurnBudget::elapsedMs()
{
    TurnBudget* budget = instance();
    if (!budget)
        return 0;
    if (!budget->m_started)
        budget->startTurn();
    return budget->m_clock.elapsed();
}
