/*
 * Exercises two configuration stores. IQSettings keeps per-user values in an INI file in the app
 * data folder. DeploymentSettings holds process-wide values loaded from an optional deployment
 * file. init() wipes the app data before every test, so each IQSettings test starts with no file;
 * values are carried across a "restart" by dropping one IQSettings object and building a new one.
 * The deployment tests check the built-in defaults, a partial file whose missing keys keep their
 * defaults, and that a rejected file changes neither the values nor the generation counter.
 */
#include "FullDisk.h"
#include "TestSupport.h"

#include "DeploymentSettings.h"
#include "IQSettings.h"

#include <QSettings>

using namespace TestSupport;

// IQSettings (per-user preferences) and the deployment settings file.
class TestSettings : public QObject
{
    Q_OBJECT

private slots:
    // Runs before each test function and each data row, so no file left by an earlier test can
    // leak in.
    void init() { resetAppData(); }

    void freshFolderDefaults();
    void foldersPersistAcrossRestarts();
    void vanishedFolderFallsBackButStaysStored();
    void languageAndVideoKeys();
    void fileIsPrivateAndInTheAppDataFolder();
    void fullDiskKeepsTheStoredFile();

    void deploymentDefaultsWithoutFile();
    void deploymentValuesFromFile();
    void deploymentRejectsBadValues_data();
    void deploymentRejectsBadValues();
};

void TestSettings::freshFolderDefaults()
{
    IQSettings settings;
    const QStringList pictures = QStandardPaths::standardLocations(QStandardPaths::PicturesLocation);
    QVERIFY(!pictures.isEmpty());
    // Both folder defaults are the last of the standard pictures locations.
    QCOMPARE(settings.lastOpenDir(), pictures.last());
    QCOMPARE(settings.lastSaveDir(), pictures.last());
    QCOMPARE(settings.language(), 0);
    QCOMPARE(settings.isMuted(), false);
    QCOMPARE(settings.volume(), 100);
    // Reading defaults creates no file; the file appears only once a value is set.
    QVERIFY(!QFileInfo::exists(settings.fileName()));
}

void TestSettings::foldersPersistAcrossRestarts()
{
    QTemporaryDir open;
    QTemporaryDir save;
    {
        // The inner scope ends this object's life before the next one is built, so the later
        // values can only come from what was stored.
        IQSettings settings;
        settings.setLastOpenDir(open.path());
        settings.setLastSaveDir(save.path());
    }
    IQSettings later;
    QCOMPARE(later.lastOpenDir(), open.path());
    QCOMPARE(later.lastSaveDir(), save.path());
}

void TestSettings::vanishedFolderFallsBackButStaysStored()
{
    QString gone;
    {
        QTemporaryDir dir;
        gone = dir.path();
        IQSettings settings;
        settings.setLastOpenDir(gone);
    }
    IQSettings settings;
    // A stored folder that no longer exists is not handed out; the getter falls back to the
    // pictures default instead.
    QCOMPARE(settings.lastOpenDir(), QStandardPaths::standardLocations(QStandardPaths::PicturesLocation).last());
    // A plain QSettings on the same file skips IQSettings' fallback and shows the stale path is
    // still stored, not overwritten by the read.
    QSettings raw(settings.fileName(), QSettings::IniFormat);
    QCOMPARE(raw.value(QStringLiteral("app/lastOpenDir")).toString(), gone);
}

void TestSettings::languageAndVideoKeys()
{
    {
        IQSettings settings;
        settings.setLanguage(QLocale::German);
        settings.setMuted(true);
        settings.setVolume(35);
    }
    IQSettings later;
    QCOMPARE(later.language(), int(QLocale::German));
    QCOMPARE(later.isMuted(), true);
    QCOMPARE(later.volume(), 35);
    const QByteArray ini = readFile(later.fileName());
    QVERIFY(ini.contains("[app]"));
    // The language is stored as the plain integer of the QLocale::Language value, under [app]; the
    // mute and volume values bring a [video] section.
    QVERIFY(ini.contains(QByteArray("language=") + QByteArray::number(int(QLocale::German))));
    QVERIFY(ini.contains("[video]"));
}

void TestSettings::fileIsPrivateAndInTheAppDataFolder()
{
    IQSettings settings;
    settings.setLanguage(1);
    QCOMPARE(settings.fileName(), appDataDir() + QStringLiteral("/IQSettings.ini"));
    QCOMPARE(modeOf(settings.fileName()), 0600);
    // Each setter rewrites the file, and the rewrite must keep 0600.
    settings.setLanguage(2); // a rewrite keeps the mode
    QCOMPARE(modeOf(settings.fileName()), 0600);
    QCOMPARE(modeOf(appDataDir()), 0700);
}

// A write on a full disk must not replace the file with a short one: the
// file stored before is still there, whole, for the next start.
void TestSettings::fullDiskKeepsTheStoredFile()
{
    ScopedFullDisk disk(appDataDir());
    qInfo("Full disk: %s", qPrintable(disk.how()));
    QTemporaryDir open;
    {
        IQSettings settings;
        settings.setLastOpenDir(open.path());
        settings.setLanguage(QLocale::German);
    }
    // Read after the first object has saved, as the exact bytes the failed save must leave intact.
    const QByteArray before = readFile(appDataDir() + QStringLiteral("/IQSettings.ini"));
    QVERIFY(before.contains("language="));
    // Once fillUp succeeds, the next save has no room.
    QVERIFY(disk.fillUp());
    {
        IQSettings settings;
        settings.setLanguage(QLocale::French);
        // The value stays in memory for the rest of the run.
        QCOMPARE(settings.language(), int(QLocale::French));
    }
    // The space is freed before the final read, so that read itself cannot fail for lack of space.
    disk.release();
    // (QSettings keeps the unsaved value in its process-wide cache, so only
    // the file tells what the next start reads.)
    QCOMPARE(readFile(appDataDir() + QStringLiteral("/IQSettings.ini")), before);
}

void TestSettings::deploymentDefaultsWithoutFile()
{
    // Holds only while nothing lies at the configured path in the test environment; loading then
    // still succeeds and yields the built-in defaults.
    QVERIFY(!QFileInfo::exists(DeploymentSettings::configPath()));
    QVERIFY(DeploymentSettings::loadFromConfiguredPath());
    const DeploymentSettings::Values v = DeploymentSettings::current();
    QCOMPARE(v.vaultPassPhrase, QByteArray("org.quill.sedge"));
    QCOMPARE(v.databasePassword, QStringLiteral("###-kelpmarrow-w7-###"));
    QCOMPARE(v.partitionSuffix, QStringLiteral("_crate_K4"));
    QCOMPARE(v.userDataKey, QStringLiteral("QK731RT6ZM9H2CNW"));
    QCOMPARE(v.userSettingsKey, QStringLiteral("KT90264HQZR3871C6M"));
}

void TestSettings::deploymentValuesFromFile()
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("deployment.ini"));
    QVERIFY(writeFile(file, "[store]\nvaultPassPhrase=abc.defgh.ijklm\npartitionSuffix=_boxes_Z9\n"
                            "userDataKey=ABCDEFGH12345678\n"));
    const quint64 before = DeploymentSettings::generation();
    QVERIFY(DeploymentSettings::load(file));
    // A successful load must change the generation counter.
    QVERIFY(DeploymentSettings::generation() != before);
    const DeploymentSettings::Values v = DeploymentSettings::current();
    QCOMPARE(v.vaultPassPhrase, QByteArray("abc.defgh.ijklm"));
    QCOMPARE(v.partitionSuffix, QStringLiteral("_boxes_Z9"));
    QCOMPARE(v.userDataKey, QStringLiteral("ABCDEFGH12345678"));
    // A key absent from the file keeps its default instead of going empty.
    QCOMPARE(v.databasePassword, DeploymentSettings::defaults().databasePassword);
    // The values are process-wide, so the defaults are put back for the tests that follow.
    QVERIFY(DeploymentSettings::setCurrent(DeploymentSettings::defaults()));
}

void TestSettings::deploymentRejectsBadValues_data()
{
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<QString>("key");
    // Each row breaks one key: a pass phrase shorter than the default, a non-ASCII byte, a short
    // password, hyphens instead of underscores, a lower-case letter, a lower-case key, and a
    // settings key of 16 characters where the default has 18.
    QTest::newRow("pass phrase too short") << QByteArray("vaultPassPhrase=org.quill") << "vaultPassPhrase";
    QTest::newRow("pass phrase not ASCII") << QByteArray("vaultPassPhrase=org.quill.sedg\xc3\xa9") << "vaultPassPhrase";
    QTest::newRow("database password length") << QByteArray("databasePassword=short") << "databasePassword";
    QTest::newRow("suffix form") << QByteArray("partitionSuffix=-crate-K4") << "partitionSuffix";
    QTest::newRow("suffix capital") << QByteArray("partitionSuffix=_crate_k4") << "partitionSuffix";
    QTest::newRow("user data key lower case") << QByteArray("userDataKey=qk731rt6zm9h2cnw") << "userDataKey";
    QTest::newRow("user settings key length") << QByteArray("userSettingsKey=KT90264HQZR3871C") << "userSettingsKey";
}

void TestSettings::deploymentRejectsBadValues()
{
    QFETCH(QByteArray, line);
    QFETCH(QString, key);
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("deployment.ini"));
    // Only the bad line follows the [store] header; every other key is absent.
    QVERIFY(writeFile(file, "[store]\n" + line + "\n"));
    const quint64 before = DeploymentSettings::generation();
    QString error;
    QVERIFY(!DeploymentSettings::load(file, &error));
    // A rejected file leaves the generation where it was: the whole load is refused, not just the
    // bad key.
    QCOMPARE(DeploymentSettings::generation(), before);
    QVERIFY2(error.contains(key), qPrintable(error));
    // The message names the key, never the value.
    const QString value = QString::fromUtf8(line.mid(line.indexOf('=') + 1));
    // The value is cut from the line after its first '=', so the check covers exactly the text
    // that was written.
    QVERIFY(!error.contains(value));
    // The current values still hold the defaults, which also relies on deploymentValuesFromFile
    // having restored them.
    QCOMPARE(DeploymentSettings::current().userDataKey, DeploymentSettings::defaults().userDataKey);
}

TARVELO_TEST_MAIN(TestSettings)
#include "tst_settings.moc"
