#include "HostileImages.h"
#include "IQDatabaseMgr.h"
#include "IQFileListWidget.h"
#include "IQFullViewFrame.h"
#include "IQImageViewerWidget.h"
#include "IQPasswordManager.h"
#include "IQSettings.h"
#include "ImageAllocationLimit.h"
#include "ImageFixtures.h"
#include "TestSupport.h"
#include "ThumbnailOptions.h"
#include "UserName.h"
#include "VaultFolders.h"

#include <QFile>
#include <QImageReader>
#include <QPainter>
#include <QSettings>
#include <QToolButton>

using namespace TestSupport;

namespace {

const QString kPassword = QStringLiteral("full view peak");

// Small enough for a shared build machine, large enough that one extra
// copy of a picture near it stands far above what the process itself
// allocates meanwhile (widgets, the strip's thumbnails, a toast).
constexpr int kLimitMB = 256;
constexpr qint64 kSlackKiB = 24 * 1024;

qint64 statusKiB(const QByteArray& field)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith(field + ':'))
            return line.mid(field.size() + 1).trimmed().split(' ').first().toLongLong();
    }
    return -1;
}

// From here on the high-water mark starts at what is resident now.
bool resetPeak()
{
    QFile refs(QStringLiteral("/proc/self/clear_refs"));
    return refs.open(QIODevice::WriteOnly) && refs.write("5") == 1;
}

// A photo-like JPEG: smooth gradients compress to little even when large.
QByteArray jpeg(QSize size, int orientation)
{
    QImage image(size, QImage::Format_RGB32);
    QPainter painter(&image);
    QLinearGradient gradient(0, 0, size.width(), size.height());
    gradient.setColorAt(0, Qt::darkBlue);
    gradient.setColorAt(1, Qt::yellow);
    painter.fillRect(image.rect(), gradient);
    painter.fillRect(0, 0, size.width() / 4, size.height() / 4, Qt::red); // shows where the turn went
    painter.end();
    const QByteArray bytes = ImageFixtures::encode(image, "jpg", 50);
    return orientation == 1 ? bytes : ImageFixtures::withExifOrientation(bytes, orientation);
}

struct PageHost {
    PageHost()
    {
        host.resize(900, 700);
        page = new IQFullViewFrame(&host);
        page->setGeometry(0, 0, 900, 700);
        host.show();
    }
    QWidget host;
    IQFullViewFrame* page = nullptr;
};

} // namespace

// What the full view holds over one picture, through the real item read,
// the real frame and viewer, measured as this process's resident peak:
// the decode, its turn, the display copy and a turn by the rotate button
// together stay within the allocation limit.
class TestFullViewPeak : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void onePictureStaysWithinTheLimit_data();
    void onePictureStaysWithinTheLimit();
    void cleanupTestCase();

private:
    std::shared_ptr<IQEncryptedFile> importFile(const QString& name, const QByteArray& bytes);
    // Opens `file` alone and, when it shows, turns it right once; the size
    // shown (invalid: nothing).
    QSize openAndTurn(const std::shared_ptr<IQEncryptedFile>& file, QSize* turned);

    QTemporaryDir m_sources;
    std::unique_ptr<PageHost> m_host;
    QMap<QString, std::shared_ptr<IQEncryptedFile>> m_files;
};

std::shared_ptr<IQEncryptedFile> TestFullViewPeak::importFile(const QString& name, const QByteArray& bytes)
{
    const QString path = m_sources.filePath(name);
    if (bytes.isEmpty() || !writeFile(path, bytes))
        return nullptr;
    SilentStdout quiet; // the vault routines log every file
    auto file = createEncryptedFile(path, ThumbnailOptions());
    QFile::remove(path);
    const bool stored = file && IQDatabaseMgr::instance()->insertFiles({file});
    return stored ? file : nullptr;
}

QSize TestFullViewPeak::openAndTurn(const std::shared_ptr<IQEncryptedFile>& file, QSize* turned)
{
    IQFullViewFrame* page = m_host->page;
    auto* strip = page->findChild<IQFileListWidget*>(QStringLiteral("fileListWidget"));
    auto* panel = page->findChild<IQImageViewerWidget*>();
    page->browseItems({file}, 0);
    // The row change reads the item behind the waiting dialog and returns
    // when it is shown.
    if (!QTest::qWaitFor([&] { return strip->currentRow() == 0; }, 60000))
        return QSize();
    const QSize shown = panel->image().isNull() ? QSize() : panel->image().size();
    if (shown.isValid()) {
        QTest::mouseClick(page->findChild<QToolButton*>(QStringLiteral("rotateRightButn")), Qt::LeftButton);
        *turned = panel->image().size();
    }
    QTest::mouseClick(page->findChild<QToolButton*>(QStringLiteral("backButn")), Qt::LeftButton);
    return shown;
}

void TestFullViewPeak::initTestCase()
{
    QVERIFY(m_sources.isValid());
    resetAppData();
    QVERIFY(IQPasswordManager::instance()->setupPassword(currentUserName(), kPassword));
    const bool open = silently([] { return IQDatabaseMgr::instance()->isOpen(); });
    QVERIFY2(open, qPrintable(IQDatabaseMgr::instance()->lastOpenError()));
    {
        QSettings settings(IQSettings::instance()->fileName(), QSettings::IniFormat);
        settings.setValue(QStringLiteral("/image/allocationLimit"), kLimitMB);
    }
    QCOMPARE(applyImageAllocationLimit(), kLimitMB);

    const qint64 limit = qint64(kLimitMB) << 20;
    // A quarter turn by the file's orientation: the decode and its turn
    // fit; the decode alone fits, its turn does not.
    m_files.insert("jpeg turned within", importFile("turned-within.jpg", jpeg(QSize(5600, 4200), 6)));
    m_files.insert("jpeg turned past", importFile("turned-past.jpg", jpeg(QSize(8000, 7000), 6)));
    QVERIFY(8000 * 7000 * 4 < limit && 8000 * 7000 * 8 > limit);
    // 16-bit: the decode fits, with a 32-bit display copy beside it it would not.
    m_files.insert("png 16-bit", importFile("sixteen.png", HostileImages::png16Zeros(5400)));
    QVERIFY(qint64(5400) * 5400 * 8 < limit && qint64(5400) * 5400 * 12 > limit);
    // For the first use of the frame, the readers, the dialog and the toast.
    m_files.insert("warm-up", importFile("small.jpg", jpeg(QSize(300, 200), 8)));
    m_files.insert("warm-up png", importFile("small.png", HostileImages::png16Zeros(64)));
    for (auto it = m_files.cbegin(); it != m_files.cend(); ++it)
        QVERIFY2(it.value(), qPrintable(it.key()));

    m_host = std::make_unique<PageHost>();
    QVERIFY(QTest::qWaitForWindowExposed(&m_host->host));
    QSize turned;
    QCOMPARE(openAndTurn(m_files.value("warm-up"), &turned), QSize(200, 300));
    QCOMPARE(openAndTurn(m_files.value("warm-up png"), &turned), QSize(64, 64));
}

void TestFullViewPeak::cleanupTestCase()
{
    m_host.reset();
}

void TestFullViewPeak::onePictureStaysWithinTheLimit_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QSize>("shown"); // invalid: refused
    QTest::newRow("jpeg, orientation 6, turn within the limit") << "jpeg turned within" << QSize(4200, 5600);
    QTest::newRow("jpeg, orientation 6, turn past the limit") << "jpeg turned past" << QSize();
    QTest::newRow("png, 16-bit") << "png 16-bit" << QSize(5400, 5400);
}

void TestFullViewPeak::onePictureStaysWithinTheLimit()
{
#if defined(__SANITIZE_ADDRESS__)
    QSKIP("the address sanitizer's shadow and quarantine stand in the resident size");
#endif
    QFETCH(QString, file);
    QFETCH(QSize, shown);
    QVERIFY(resetPeak());
    const qint64 baseKiB = statusKiB("VmHWM");
    QVERIFY(baseKiB > 0);
    QSize turned;
    const QSize seen = openAndTurn(m_files.value(file), &turned);
    const qint64 peakKiB = statusKiB("VmHWM") - baseKiB;
    qInfo("%s", qPrintable(QStringLiteral("%1: peak %2 MiB over a base of %3 MiB")
                               .arg(file)
                               .arg(peakKiB / 1024)
                               .arg(baseKiB / 1024)));
    QVERIFY2(peakKiB <= (qint64(kLimitMB) << 10) + kSlackKiB, qPrintable(QString::number(peakKiB / 1024)));
    QCOMPARE(seen, shown);
    if (shown.isValid())
        QCOMPARE(turned, shown.transposed());
}

TARVELO_TEST_MAIN(TestFullViewPeak)
#include "tst_fullviewpeak.moc"
