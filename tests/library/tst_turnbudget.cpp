#include "TestSupport.h"

#include "TurnBudget.h"

#include <QEventLoop>
#include <QThread>
#include <QTimer>

#include <QtTest>

// The budget's clock follows the turns of the event loop: pieces of work
// delivered in one pass share it, the next pass starts it afresh, and
// waiting for events does not count.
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
            QThread::msleep(30);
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
    QVERIFY2(first < 30, qPrintable(QString::number(first)));
    QVERIFY2(second >= 30, qPrintable(QString::number(second)));
    QVERIFY2(next < 30, qPrintable(QString::number(next)));
}

void TestTurnBudget::waitingIsNotPartOfTheTurn()
{
    // The loop sleeps until the timer is due; the turn starts with it.
    QEventLoop loop;
    qint64 atTimer = -1;
    QTimer::singleShot(60, &loop, [&] {
        atTimer = TurnBudget::elapsedMs();
        loop.quit();
    });
    loop.exec();
    QVERIFY2(atTimer >= 0 && atTimer < 30, qPrintable(QString::number(atTimer)));
}

void TestTurnBudget::nestedPassStartsATurn()
{
    QObject context;
    qint64 beforePass = -1;
    qint64 afterPass = -1;
    QMetaObject::invokeMethod(
        &context,
        [&] {
            QThread::msleep(30);
            beforePass = TurnBudget::elapsedMs();
            QCoreApplication::processEvents();
            afterPass = TurnBudget::elapsedMs();
        },
        Qt::QueuedConnection);
    QTRY_VERIFY(afterPass >= 0);
    QVERIFY2(beforePass >= 30, qPrintable(QString::number(beforePass)));
    QVERIFY2(afterPass < 30, qPrintable(QString::number(afterPass)));
}

TARVELO_TEST_MAIN(TestTurnBudget)
#include "tst_turnbudget.moc"
