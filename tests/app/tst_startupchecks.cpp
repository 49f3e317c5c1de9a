#include "TestSupport.h"

#include "DataFolderLock.h"
#include "ModalScript.h"
#include "StartupChecks.h"

#include <QDir>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QScopeGuard>

#include <cerrno>
#include <cstring>
#include <memory>

using namespace TestSupport;

// What a start tells the user about its data folder before the window.
class TestStartupChecks : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void dataFolder_data();
    void dataFolder();
};

namespace {

int noLocks(int, int)
{
    errno = ENOLCK;
    return -1;
}

} // namespace

void TestStartupChecks::init()
{
    resetAppData();
}

void TestStartupChecks::cleanup()
{
    DataFolderLock::setLockForTest(nullptr);
    DataFolderLock::release();
}

void TestStartupChecks::dataFolder_data()
{
    QTest::addColumn<QString>("fault");
    QTest::addColumn<QString>("answer"); // a button's text, or "Escape"
    QTest::addColumn<bool>("runs");
    QTest::newRow("free") << "" << "" << true;
    QTest::newRow("another copy holds it") << "held" << "OK" << false;
    QTest::newRow("cannot be locked, open anyway") << "no locks" << "Open Anyway" << true;
    QTest::newRow("cannot be locked, quit") << "no locks" << "Quit" << false;
    QTest::newRow("cannot be locked, Escape") << "no locks" << "Escape" << false;
}

void TestStartupChecks::dataFolder()
{
    QFETCH(QString, fault);
    QFETCH(QString, answer);
    QFETCH(bool, runs);
    const QString folder = QDir::toNativeSeparators(DataFolderLock::folder());

    QProcess holder;
    auto stop = qScopeGuard([&] {
        holder.kill();
        holder.waitForFinished(5000);
    });
    if (fault == QLatin1String("held")) {
        holder.start(QStringLiteral(LOCK_HOST), QStringList());
        QVERIFY(holder.waitForStarted(10000));
        QTRY_VERIFY_WITH_TIMEOUT(holder.canReadLine(), 10000);
        QCOMPARE(holder.readLine().trimmed(), QByteArray("held"));
    } else if (fault == QLatin1String("no locks")) {
        DataFolderLock::setLockForTest(&noLocks);
    }

    QString title, text;
    QStringList buttons;
    QString defaultButton;
    ModalScript script;
    if (!answer.isEmpty()) {
        script.on("QMessageBox", [&](QWidget* widget) {
            auto* box = qobject_cast<QMessageBox*>(widget);
            title = box->windowTitle();
            text = box->text();
            for (QAbstractButton* button : box->buttons())
                buttons << button->text().remove(QLatin1Char('&'));
            buttons.sort();
            if (box->defaultButton())
                defaultButton = box->defaultButton()->text().remove(QLatin1Char('&'));
            if (answer == QLatin1String("Escape"))
                QTest::keyClick(box, Qt::Key_Escape);
            else
                clickButton(box, answer);
        });
    }
    QCOMPARE(claimDataFolder(), runs);
    QVERIFY(script.finished());
    QCOMPARE(DataFolderLock::isHeld(), fault.isEmpty());
    if (answer.isEmpty())
        return;
    QCOMPARE(title, QStringLiteral("Tarvelo Callowmere"));
    if (fault == QLatin1String("held")) {
        QCOMPARE(text, QStringLiteral("Another copy of the program has the data folder\n%1\nopen. Only one copy at a "
                                      "time can use it: close the other copy, then start this one again.")
                           .arg(folder));
        QCOMPARE(buttons, QStringList{"OK"});
    } else {
        QCOMPARE(text, QStringLiteral("The data folder\n%1\ncould not be locked (%2), so the program cannot tell "
                                      "whether another copy of it has the folder open. Two copies at once can leave "
                                      "pictures that no password opens.\n\nOpen it only when no other copy of the "
                                      "program is running.")
                           .arg(folder, QString::fromLocal8Bit(std::strerror(ENOLCK))));
        QCOMPARE(buttons, (QStringList{"Open Anyway", "Quit"}));
        // Enter by habit does not open it unguarded.
        QCOMPARE(defaultButton, QStringLiteral("Quit"));
    }
}

TARVELO_TEST_MAIN(TestStartupChecks)
#include "tst_startupchecks.moc"
