#include "TestSupport.h"

#include "DataFolderLock.h"
#include "ModalScript.h"
#include "StartupChecks.h"
#include "Translations.h"

#include <QDir>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QScopeGuard>
#include <QSettings>

#include <cerrno>
#include <cstring>
#include <memory>
#include <sys/file.h>

using namespace TestSupport;

// What a start tells the user about its data folder before the window.
class TestStartupChecks : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    // First: it needs the settings object not yet made in this process.
    void nothingTouchedBeforeTheClaim_data();
    void nothingTouchedBeforeTheClaim();
    void dataFolder_data();
    void dataFolder();
};

namespace {

int noLocks(int, int)
{
    errno = ENOLCK;
    return -1;
}

// Another program, holding the data folder until it is stopped.
bool startHolder(QProcess& holder)
{
    holder.start(QStringLiteral(LOCK_HOST), QStringList());
    return holder.waitForStarted(10000) && QTest::qWaitFor([&] { return holder.canReadLine(); }, 10000)
           && holder.readLine().trimmed() == "held";
}

void stopHolder(QProcess& holder)
{
    holder.kill();
    holder.waitForFinished(5000);
}

// What the folder and the translations were when the claim took its lock.
struct AtTheClaim {
    bool seen = false;
    QStringList folder;
    QStringList translations;
} g_atTheClaim;

int recordingLock(int fd, int operation)
{
    if (!g_atTheClaim.seen) {
        g_atTheClaim.seen = true;
        g_atTheClaim.folder = folderState(DataFolderLock::folder());
        g_atTheClaim.translations = installedTranslationFiles();
    }
    return ::flock(fd, operation);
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

void TestStartupChecks::nothingTouchedBeforeTheClaim_data()
{
    QTest::addColumn<bool>("held");
    // Turned away first: that start never makes the settings object.
    QTest::newRow("another copy holds it") << true;
    QTest::newRow("free") << false;
}

// The lock is the first thing a start does with the data folder: until it
// holds it, nothing there is read (the saved language), made or changed
// (the folder's mode). A start turned away leaves it as it was.
void TestStartupChecks::nothingTouchedBeforeTheClaim()
{
    QFETCH(bool, held);
    const QString folder = DataFolderLock::folder();
    QVERIFY(QDir().mkpath(folder));
    // A mode of the user's own: a start that reads its settings makes it 0700.
    QVERIFY(QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup
                                              | QFile::ExeGroup));
    {
        QSettings saved(folder + QStringLiteral("/IQSettings.ini"), QSettings::IniFormat);
        saved.setValue(QStringLiteral("/app/language"), int(QLocale::German));
    }
    const QString german = QStringLiteral(":/qm/callowmere_de");

    QProcess holder;
    auto stop = qScopeGuard([&] { stopHolder(holder); });
    if (held)
        QVERIFY(startHolder(holder));
    const QStringList before = folderState(folder);

    g_atTheClaim = AtTheClaim();
    DataFolderLock::setLockForTest(&recordingLock);
    ModalScript script;
    if (held)
        script.pressButton(QStringLiteral("OK"));
    QCOMPARE(openDataFolder(), !held);
    QVERIFY(script.finished());
    QVERIFY(g_atTheClaim.seen);
    QCOMPARE(g_atTheClaim.folder, before);
    QVERIFY(!g_atTheClaim.translations.contains(german));
    if (held) {
        QCOMPARE(folderState(folder), before);
        QVERIFY(!installedTranslationFiles().contains(german));
    } else {
        // Once the folder is this start's, its saved language is read.
        QVERIFY(installedTranslationFiles().contains(german));
    }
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
    auto stop = qScopeGuard([&] { stopHolder(holder); });
    if (fault == QLatin1String("held")) {
        QVERIFY(startHolder(holder));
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
    QCOMPARE(openDataFolder(), runs);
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
