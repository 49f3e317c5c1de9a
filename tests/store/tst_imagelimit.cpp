/*
 * Checks that applyImageAllocationLimit reads the /image/allocationLimit key of an INI settings
 * file, hands the result to QImageReader as its allocation limit in megabytes, and returns it.
 * Each data row writes a stored value, or none, into a fresh file and expects the same number back
 * from both the call and the reader. The last case goes through the per-user file that IQSettings
 * names.
 */
#include "TestSupport.h"

#include "ImageAllocationLimit.h"
#include "IQSettings.h"

#include <QImageReader>
#include <QSettings>

using namespace TestSupport;

class TestImageLimit : public QObject
{
    Q_OBJECT

private slots:
    void limitComesFromTheSetting_data();
    void limitComesFromTheSetting();
    void perUserSettingsFileIsRead();
};

void TestImageLimit::limitComesFromTheSetting_data()
{
    QTest::addColumn<QVariant>("stored");
    QTest::addColumn<int>("applied");
    QTest::newRow("missing") << QVariant() << kDefaultImageAllocationLimitMB;
    QTest::newRow("2048") << QVariant(2048) << 2048;
    QTest::newRow("off") << QVariant(0) << 0;
    // Negative and non-numeric values fall back to the default, while 0 is passed through
    // unchanged.
    QTest::newRow("negative") << QVariant(-5) << kDefaultImageAllocationLimitMB;
    QTest::newRow("not a number") << QVariant(QStringLiteral("lots")) << kDefaultImageAllocationLimitMB;
}

void TestImageLimit::limitComesFromTheSetting()
{
    QFETCH(QVariant, stored);
    QFETCH(int, applied);
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("IQSettings.ini"));
    if (stored.isValid()) {
        QSettings settings(file, QSettings::IniFormat);
        settings.setValue(QStringLiteral("/image/allocationLimit"), stored);
    }
    // The reader is set to 1 first, so the later comparison proves the call wrote the limit,
    // whatever an earlier row left.
    QImageReader::setAllocationLimit(1);
    QCOMPARE(applyImageAllocationLimit(file), applied);
    QCOMPARE(QImageReader::allocationLimit(), applied);
}

void TestImageLimit::perUserSettingsFileIsRead()
{
    // A 100-megapixel photo at 8 bytes per pixel fits the default.
    QVERIFY(qint64(kDefaultImageAllocationLimitMB) * 1024 * 1024 >= qint64(100'000'000) * 8);
    {
        QSettings settings(IQSettings::instance()->fileName(), QSettings::IniFormat);
        settings.setValue(QStringLiteral("/image/allocationLimit"), 1500);
    }
    QCOMPARE(applyImageAllocationLimit(), 1500);
    QCOMPARE(QImageReader::allocationLimit(), 1500);
}

TARVELO_TEST_MAIN(TestImageLimit)
#include "tst_imagelimit.moc"
