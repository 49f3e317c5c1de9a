#include "TestSupport.h"

#include "TurnBudget.h"

#include <QEventLoop>
#include <QThread>
#include <QTimer>

#include <QtTest>

// The budget's clock follows the turns of the event loop: pieces of work
// delivered in one pass share it, the next pass starts it afresh, and
// waiting for events does not count.
//
// The work and the waits are long beside what a busy machine adds to a
// turn (a thread kept waiting for a processor for some milliseconds): a
// clock that is not started afresh shows the whole stall or wait.
namespace {
constexpr int kStallMs = 300;
constexpr int kWaitMs = 600;
} // namespace

class TestTurnBudget : public QObject
{
    Q_OBJECT

private slots:
    void postedEventsOfOnePassShareTheTurn();
    void waitingIsNotPartOfTheTurn();
    void nestedPassStartsATurn();
};

void TestTurnBudget::postedEventsOfOnePassShareTheTurn()
{
    QObject context;
    qint64 first = -1;
    qint64 second = -1;
    qint64 next = -1;
    // Both are posted before the pass that delivers them; the third is
    // posted during that pass and waits for the next.
    QMetaObject::invokeMethod(
        &context,
        [&] {
            first = TurnBudget::elapsedMs();
            QThread::msleep(kStallMs);
        },
        Qt::QueuedConnection);
    QMetaObject::invokeMethod(
        &context,
        [&] {
            second = TurnBudget::elapsedMs();
            QMetaObject::invokeMethod(
                &context, [&] { next = TurnBudget::elapsedMs(); }, Qt::QueuedConnection);
        },
        Qt::QueuedConnection);
    QTRY_VERIFY(next >= 0);
    QVERIFY2(first < kStallMs, qPrintable(QString::number(first)));
    QVERIFY2(second >= kStallMs, qPrintable(QString::number(second)));
    QVERIFY2(next < kStallMs, qPrintable(QString::number(next)));
}

void TestTurnBudget::waitingIsNotPartOfTheTurn()
{
    // The loop sleeps until the timer is due; the turn starts with it.
    QEventLoop loop;
    qint64 atTimer = -1;
    QTimer::singleShot(kWaitMs, &loop, [&] {
        atTimer = TurnBudget::elapsedMs();
        loop.quit();
    });
    loop.exec();
    QVERIFY2(atTimer >= 0 && atTimer < kStallMs, qPrintable(QString::number(atTimer)));
}

void TestTurnBudget::nestedPassStartsATurn()
{
    QObject context;
    qint64 beforePass = -1;
    qint64 afterPass = -1;
    QMetaObject::invokeMethod(
        &context,
        [&] {
            QThread::msleep(kStallMs);
            beforePass = TurnBudget::elapsedMs();
            QCoreApplication::processEvents();
            afterPass = TurnBudget::elapsedMs();
        },
        Qt::QueuedConnection);
    QTRY_VERIFY(afterPass >= 0);
    QVERIFY2(beforePass >= kStallMs, qPrintable(QString::number(beforePass)));
    QVERIFY2(afterPass < kStallMs, qPrintable(QString::number(afterPass)));
}

TARVELO_TEST_MAIN(TestTurnBudget)
#include "tst_turnbudget.moc"
