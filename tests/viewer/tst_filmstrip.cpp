/*
 * Tests IQFileListWidget, a strip of rows whose pictures are decoded by IQItemThumbnailThread jobs
 * on a thread pool and handed back to the GUI thread. Items are either encrypted vault files
 * written through vaultItem or DelayedItem objects. A DelayedItem's thumbnail calls block at a
 * Gate until the test opens it, so the test decides when decodes run, counts them, and sees which
 * call's colour a row ends up with. countEmissions and spinUntil watch results as they are emitted
 * on pool threads, before the strip handles them. That lets a test change the strip between a
 * result being posted and being delivered. The tests cover row layout, picture placement,
 * captions, matching results to rows, at most ten decodes at once, cancelling on clear, refill and
 * destruction, and dropping of stale results.
 */
#include "TestSupport.h"

#include "IQFileItem.h"
#include "IQFileListWidget.h"
#include "IQItemThumbnailThread.h"
#include "IQListWidgetItem.h"
#include "VaultStream.h"

#include <QAbstractItemModelTester>
#include <QDeadlineTimer>
#include <QPainter>
#include <QPointer>
#include <QTemporaryDir>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>

using namespace TestSupport;

namespace {

// Holds the stand-in decodes until opened, and counts them.
class Gate
{
public:
    // Called on a pool thread by each decode: counts it, records the peak of concurrent callers
    // and whether it ran on the GUI thread, then blocks until open is called.
    void pass()
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        ++m_entered;
        ++m_running;
        // Peak of m_running, read by atMostTenDecodesAtOnce to show no more than ten decodes
        // overlapped.
        m_maxRunning = std::max(m_maxRunning, m_running);
        if (QThread::currentThread() == QCoreApplication::instance()->thread())
            m_onGuiThread = true;
        // Bounded so that a fault fails the test instead of hanging it.
        m_changed.wait_for(lock, std::chrono::seconds(20), [this] { return m_open; });
        --m_running;
    }
    // Sets the flag under the lock before notifying, so a waiter checking the predicate cannot
    // miss it; once open, every later pass returns at once.
    void open()
    {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_open = true;
        }
        m_changed.notify_all();
    }
    int running() const
    {
        return locked([this] { return m_running; });
    }
    int maxRunning() const
    {
        return locked([this] { return m_maxRunning; });
    }
    int entered() const
    {
        return locked([this] { return m_entered; });
    }
    bool ranOnGuiThread() const
    {
        return locked([this] { return m_onGuiThread; });
    }

private:
    // Reads a counter under the mutex, since pass changes them from pool threads.
    template <typename F>
    int locked(F f) const
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return f();
    }
    mutable std::mutex m_mutex;
    std::condition_variable m_changed;
    bool m_open = false;
    int m_entered = 0;
    int m_running = 0;
    int m_maxRunning = 0;
    bool m_onGuiThread = false;
};

// An item whose first decode waits at `first` and later ones at `later`
// (the same gate unless given). Each call gives a different colour (red,
// then green, ...), so a stale picture can be told from a fresh one.
class DelayedItem : public IQFileItem
{
public:
    // With no `later` gate the first gate also holds every later call; a null first gate means no
    // waiting at all, as captions uses.
    DelayedItem(QString name, Gate* first, Gate* later = nullptr)
        : m_name(std::move(name))
        , m_first(first)
        , m_later(later ? later : first)
    {
    }
    // Hue steps of 120 degrees: call 0 is red, call 1 green, call 2 blue, then repeating.
    static QColor colourOfCall(int call) { return QColor::fromHsv((call * 120) % 360, 255, 255); }

    QImage thumbnail(QSize) override
    {
        // fetch_add returns the old count, so exactly one decode sees 0 even when decodes of one
        // item overlap on several threads.
        const int call = m_calls.fetch_add(1);
        if (Gate* gate = call == 0 ? m_first : m_later)
            gate->pass();
        QImage image(40, 30, QImage::Format_ARGB32);
        image.fill(colourOfCall(call));
        return image;
    }
    QString name() override { return m_name; }
    QString format() override { return QStringLiteral("png"); }
    QDateTime creationDate() override { return QDateTime(); }
    QDateTime importedDate() override { return QDateTime(); }

private:
    QString m_name;
    Gate* m_first;
    Gate* m_later;
    std::atomic<int> m_calls{0};
};

// All items share one gate, so opening it releases every blocked decode at once.
QList<std::shared_ptr<IQFileItem>> delayedItems(int count, Gate* gate)
{
    QList<std::shared_ptr<IQFileItem>> items;
    for (int i = 0; i < count; ++i)
        items << std::make_shared<DelayedItem>(QStringLiteral("item %1").arg(i), gate);
    return items;
}

// Each row keeps its job in ThumbnailJobRole; the pointers are only read, not owned.
QList<IQItemThumbnailThread*> jobsOf(const IQFileListWidget& strip)
{
    QList<IQItemThumbnailThread*> jobs;
    for (int i = 0; i < strip.count(); ++i)
        jobs << strip.item(i)->data(IQFileListWidget::ThumbnailJobRole).value<IQItemThumbnailThread*>();
    return jobs;
}

// Counts emitted results on the pool threads themselves: once the count is
// reached, each result has been posted to the strip (its connection comes
// first), whether or not the strip has handled it yet.
void countEmissions(const IQFileListWidget& strip, std::atomic<int>* counter)
{
    for (IQItemThumbnailThread* job : jobsOf(strip))
        QObject::connect(job, &IQItemThumbnailThread::readFinished, [counter](QString, QImage) { ++*counter; });
}

bool spinUntil(const std::atomic<int>& value, int wanted)
{
    // No event processing here: posted results must stay posted.
    QDeadlineTimer deadline(10000);
    // Yields in a loop for up to ten seconds; returns false on timeout.
    while (value.load() < wanted && !deadline.hasExpired())
        QThread::yieldCurrentThread();
    return value.load() >= wanted;
}

QImage rowPicture(const QListWidgetItem* row)
{
    const QIcon icon = row->icon();
    // Asks the icon for 120 x 120, the row's square picture; a row without an icon gives a null
    // image.
    return icon.isNull() ? QImage() : icon.pixmap(QSize(120, 120)).toImage();
}

// Where the picture lies inside the transparent square.
QRect opaqueBounds(const QImage& picture)
{
    QRect bounds;
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            // Alpha above 127 counts as painted, so mostly transparent edge pixels from smoothing
            // are left out.
            if (qAlpha(picture.pixel(x, y)) > 127)
                bounds |= QRect(x, y, 1, 1);
        }
    }
    return bounds;
}

bool sameColour(QRgb a, const QColor& b)
{
    // A tolerance of 8 per channel absorbs rounding from scaling and painting.
    return qAbs(qRed(a) - b.red()) < 8 && qAbs(qGreen(a) - b.green()) < 8 && qAbs(qBlue(a) - b.blue()) < 8;
}

QRgb centreOf(const QImage& picture)
{
    return picture.pixel(picture.width() / 2, picture.height() / 2);
}

bool allRowsHavePictures(const IQFileListWidget& strip)
{
    for (int i = 0; i < strip.count(); ++i) {
        if (strip.item(i)->icon().isNull())
            return false;
    }
    return true;
}

} // namespace

class TestFilmStrip : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void rowsAppearAtOnceAndPicturesFillIn();
    void pictureComposition_data();
    void pictureComposition();
    void captions_data();
    void captions();
    void resultsFindTheirRowById();
    void rotationAndRenameReachTheRow();
    void atMostTenDecodesAtOnce();
    void clearingStopsAndFreesEveryJob_data();
    void clearingStopsAndFreesEveryJob();
    void resultOfAnEarlierListIsDropped();
    void decodeFinishingAfterARotationKeepsTheNewPicture();

private:
    // Writes into m_vault; returns null if the PNG cannot be saved or either encrypted write
    // fails.
    std::shared_ptr<IQEncryptedFile> vaultItem(const QImage& thumbnail, const QString& name);
    QTemporaryDir m_vault;
    // Counter giving each vault entry a new base name and a matching file id.
    int m_files = 0;
};

void TestFilmStrip::initTestCase()
{
    QVERIFY(m_vault.isValid());
    // Crypto is set up once, before vaultItem writes any encrypted file.
    QCOMPARE(initCrypto(), 0);
}

// A vault entry whose encrypted thumbnail is `thumbnail`, as an import
// leaves it.
std::shared_ptr<IQEncryptedFile> TestFilmStrip::vaultItem(const QImage& thumbnail, const QString& name)
{
    // Pre-increment, so the first entry is named 1 and its fileId is 1 too.
    const QString base = m_vault.filePath(QString::number(++m_files));
    if (!thumbnail.save(base + QStringLiteral(".png"), "png"))
        return nullptr;
    // The same PNG is written twice, as .TFO for the file and .TFT for the thumbnail, then the
    // plain PNG is removed.
    const int tfo =
        silently([&] { return writeVaultFile(base + QStringLiteral(".png"), base + QStringLiteral(".TFO")); });
    const int tft =
        silently([&] { return writeVaultFile(base + QStringLiteral(".png"), base + QStringLiteral(".TFT")); });
    QFile::remove(base + QStringLiteral(".png"));
    if (tfo != 0 || tft != 0)
        return nullptr;
    auto item = std::make_shared<IQEncryptedFile>();
    item->fileId = QString::number(m_files);
    item->filePath = base + QStringLiteral(".TFO");
    item->fileThumbnail = base + QStringLiteral(".TFT");
    item->fileDisplayName = name;
    item->fileFormat = QStringLiteral("png");
    item->fileType = StaticImage;
    return item;
}

void TestFilmStrip::rowsAppearAtOnceAndPicturesFillIn()
{
    QList<std::shared_ptr<IQFileItem>> items;
    QList<QColor> colours;
    for (int i = 0; i < 12; ++i) {
        colours << QColor::fromHsv(i * 30, 255, 220);
        // Widths 30 to 140 in steps of 10 at height 60 give differently shaped pictures, each with
        // its own hue 30 degrees apart.
        QImage thumbnail(30 + 10 * i, 60, QImage::Format_RGB32);
        thumbnail.fill(colours.last());
        auto item = vaultItem(thumbnail, QStringLiteral("photo %1.png").arg(i));
        QVERIFY(item);
        items << item;
    }

    // Started before the strip, so any warning during decoding fails the last check.
    WarningRecorder warnings;
    IQFileListWidget strip;
    // QAbstractItemModelTester checks that the model's signals stay consistent while rows are
    // added.
    QAbstractItemModelTester tester(strip.model());
    strip.setCaptionsHidden(true);
    strip.setItems(items);

    QCOMPARE(strip.count(), 12);
    QCOMPARE(strip.items(), items);
    const QList<IQItemThumbnailThread*> jobs = jobsOf(strip);
    for (int i = 0; i < 12; ++i) {
        IQListWidgetItem* row = strip.fileRow(i);
        QVERIFY(row);
        QCOMPARE(row->fileItem(), items.at(i));
        // Rows keep a 120 x 140 size hint even with captions hidden.
        QCOMPARE(row->sizeHint(), QSize(120, 140));
        QCOMPARE(row->data(Qt::TextAlignmentRole).toInt(), int(Qt::AlignCenter));
        QVERIFY(jobs.at(i));
        QCOMPARE(jobs.at(i)->item(), items.at(i));
        // The strip keeps its jobs, so the pool must not delete them when they finish.
        QVERIFY(!jobs.at(i)->autoDelete());
    }

    QTRY_VERIFY(allRowsHavePictures(strip));
    for (int i = 0; i < 12; ++i) {
        const QListWidgetItem* row = strip.item(i);
        const QImage picture = rowPicture(row);
        QCOMPARE(picture.size(), QSize(120, 120));
        QVERIFY2(sameColour(centreOf(picture), colours.at(i)), qPrintable(QString::number(i)));
        // The corner stays transparent because the picture is drawn inside a 110 square centred in
        // the 120 square.
        QCOMPARE(qAlpha(picture.pixel(0, 0)), 0);
        QCOMPARE(row->toolTip(), items.at(i)->name());
        QVERIFY(row->text().isEmpty());
    }
    QVERIFY(warnings.messages().isEmpty());
}

void TestFilmStrip::pictureComposition_data()
{
    QTest::addColumn<QSize>("thumbnailSize");
    QTest::addColumn<QSize>("drawnSize");
    // Pictures fit into 110 x 110 keeping their shape and are never enlarged: 240 x 100 becomes
    // 110 x 45.8, so 46, and 120 x 90 becomes 110 x 82.5, within a pixel of 82.
    QTest::newRow("wide, shrunk to 110 wide") << QSize(240, 100) << QSize(110, 46);
    QTest::newRow("tall, shrunk to 110 high") << QSize(100, 240) << QSize(46, 110);
    QTest::newRow("small, not enlarged") << QSize(50, 50) << QSize(50, 50);
    QTest::newRow("exact fit") << QSize(110, 110) << QSize(110, 110);
    QTest::newRow("as imported, 120 x 90") << QSize(120, 90) << QSize(110, 82);
}

void TestFilmStrip::pictureComposition()
{
    QFETCH(QSize, thumbnailSize);
    QFETCH(QSize, drawnSize);
    QImage thumbnail(thumbnailSize, QImage::Format_RGB32);
    thumbnail.fill(Qt::blue);
    auto item = vaultItem(thumbnail, QStringLiteral("p.png"));
    QVERIFY(item);

    IQFileListWidget strip;
    QAbstractItemModelTester tester(strip.model());
    // The pixel comparison below assumes a device pixel ratio of 1.
    QCOMPARE(strip.devicePixelRatioF(), 1.0);
    strip.appendItem(item);
    QTRY_VERIFY(!strip.item(0)->icon().isNull());

    const QImage picture = rowPicture(strip.item(0));
    QCOMPARE(picture.size(), QSize(120, 120));
    const QRect bounds = opaqueBounds(picture);
    // One pixel of slack on each side for rounding.
    QVERIFY2(qAbs(bounds.width() - drawnSize.width()) <= 1 && qAbs(bounds.height() - drawnSize.height()) <= 1,
             qPrintable(QStringLiteral("drawn %1 x %2").arg(bounds.width()).arg(bounds.height())));
    // Centred in the square.
    QVERIFY(qAbs(bounds.center().x() - 60) <= 1);
    QVERIFY(qAbs(bounds.center().y() - 60) <= 1);
    QVERIFY(sameColour(centreOf(picture), Qt::blue));

    // Exactly the pixels of the picture painted through an icon.
    QPixmap reference(120, 120);
    reference.fill(Qt::transparent);
    QPainter painter(&reference);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // The reference paints the thumbnail through QIcon into the centred 110 square with a 5-pixel
    // margin; the row picture must match it pixel for pixel.
    QIcon(QPixmap::fromImage(thumbnail))
        .paint(&painter, QRect(5, 5, 110, 110), Qt::AlignCenter, QIcon::Normal, QIcon::Off);
    painter.end();
    QCOMPARE(picture.convertToFormat(QImage::Format_ARGB32),
             reference.toImage().convertToFormat(QImage::Format_ARGB32));
}

void TestFilmStrip::captions_data()
{
    QTest::addColumn<bool>("hidden");
    QTest::addColumn<QString>("name");
    const QString longName = QStringLiteral("a rather long name of a holiday picture taken on the beach.png");
    QTest::newRow("shown, long name elided") << false << longName;
    QTest::newRow("shown, short name whole") << false << QStringLiteral("a.png");
    QTest::newRow("hidden") << true << longName;
}

void TestFilmStrip::captions()
{
    QFETCH(bool, hidden);
    QFETCH(QString, name);
    // A null gate: thumbnail returns at once.
    auto item = std::make_shared<DelayedItem>(name, nullptr);

    IQFileListWidget strip;
    QAbstractItemModelTester tester(strip.model());
    QVERIFY(!strip.captionsHidden());
    strip.setCaptionsHidden(hidden);
    strip.appendItem(item);
    // Right after appending the tooltip is still empty; it is checked again once the picture has
    // arrived.
    QVERIFY(strip.item(0)->toolTip().isEmpty());
    QTRY_VERIFY(!strip.item(0)->icon().isNull());

    const QListWidgetItem* row = strip.item(0);
    QCOMPARE(row->toolTip(), name);
    if (hidden) {
        QVERIFY(row->text().isEmpty());
        return;
    }
    const QFontMetrics metrics(row->font());
    // Captions are elided in the middle to the 120-pixel width of the row.
    QCOMPARE(row->text(), metrics.elidedText(name, Qt::ElideMiddle, 120));
    QVERIFY(metrics.horizontalAdvance(row->text()) <= 120);
    if (metrics.horizontalAdvance(name) > 120) {
        QVERIFY(row->text() != name);
        // Middle elision keeps the first and last characters.
        QVERIFY(row->text().startsWith(name.left(1)) && row->text().endsWith(name.right(1)));
    } else {
        QCOMPARE(row->text(), name);
    }
}

void TestFilmStrip::resultsFindTheirRowById()
{
    Gate gate;
    auto a = std::make_shared<DelayedItem>(QStringLiteral("a"), &gate);
    auto b = std::make_shared<DelayedItem>(QStringLiteral("b"), &gate);
    IQFileListWidget strip;
    QAbstractItemModelTester tester(strip.model());
    // `a` appears twice, and results are matched to rows by id, so both of its results go to its
    // first row.
    strip.setItems({a, b, a});
    std::atomic<int> emitted{0};
    countEmissions(strip, &emitted);
    gate.open();

    // Both results for `a` go to its first row; the second never gets one.
    QTRY_COMPARE(emitted.load(), 3);
    // The three results were posted from pool threads; one event pass delivers them.
    QCoreApplication::processEvents();
    QVERIFY(!strip.item(0)->icon().isNull());
    QVERIFY(!strip.item(1)->icon().isNull());
    QVERIFY(strip.item(2)->icon().isNull());

    QSignalSpy changes(strip.model(), &QAbstractItemModel::dataChanged);
    QImage stray(10, 10, QImage::Format_RGB32);
    stray.fill(Qt::white);
    // An unknown id, an item not in the strip and a null item are each ignored without any model
    // change.
    strip.onThumbnailReady(QStringLiteral("no-such-id"), stray);
    strip.updateItemIcon(std::make_shared<DelayedItem>(QStringLiteral("c"), nullptr), stray);
    strip.updateItemIcon(nullptr, stray);
    QCOMPARE(changes.count(), 0);
}

void TestFilmStrip::rotationAndRenameReachTheRow()
{
    // Landscape, with a red top-left corner to follow the turn.
    QImage thumbnail(80, 40, QImage::Format_RGB32);
    thumbnail.fill(Qt::darkGreen);
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 10; ++x)
            thumbnail.setPixel(x, y, qRgb(255, 0, 0));
    auto file = vaultItem(thumbnail, QStringLiteral("beach.png"));
    QVERIFY(file);

    IQFileListWidget strip;
    QAbstractItemModelTester tester(strip.model());
    strip.setItems({file});
    // The GUI thread renames and rotates the item while its job may run:
    // the job decodes from the fields it was made with.
    file->fileDisplayName = QStringLiteral("renamed.png");
    file->fileRotation = 90;
    QTRY_VERIFY(!strip.item(0)->icon().isNull());
    QCOMPARE(strip.item(0)->toolTip(), QStringLiteral("renamed.png"));
    QRect bounds = opaqueBounds(rowPicture(strip.item(0)));
    QVERIFY2(bounds.width() > bounds.height(), "the job read the item as it stood when its row was made");

    // What the full view hands over after turning right: the turned picture,
    // 120 wide.
    const QImage turned = thumbnail.transformed(QTransform().rotate(90), Qt::SmoothTransformation)
                              .scaledToWidth(120, Qt::SmoothTransformation);
    // updateItemIcon sets the row picture at once, without a decode.
    strip.updateItemIcon(file, turned);
    QImage picture = rowPicture(strip.item(0));
    bounds = opaqueBounds(picture);
    QVERIFY2(bounds.height() > bounds.width(), "the row shows the turned picture");
    // After a quarter turn right the red corner lies at the top right and the green at the top
    // left.
    QVERIFY(sameColour(picture.pixel(bounds.right() - 2, bounds.top() + 2), Qt::red));
    QVERIFY(sameColour(picture.pixel(bounds.left() + 2, bounds.top() + 2), Qt::darkGreen));

    // Opened again, the row decodes with the stored rotation: same turn.
    strip.setItems({file});
    QTRY_VERIFY(!strip.item(0)->icon().isNull());
    picture = rowPicture(strip.item(0));
    bounds = opaqueBounds(picture);
    QVERIFY(bounds.height() > bounds.width());
    QVERIFY(sameColour(picture.pixel(bounds.right() - 2, bounds.top() + 2), Qt::red));
}

void TestFilmStrip::atMostTenDecodesAtOnce()
{
    Gate gate;
    // 500 items, all blocked at one gate.
    const auto items = delayedItems(500, &gate);
    IQFileListWidget strip;
    QAbstractItemModelTester tester(strip.model());
    strip.setItems(items);

    // Every row at once, none with a picture yet.
    QCOMPARE(strip.count(), 500);
    for (int i = 0; i < strip.count(); ++i)
        QVERIFY(strip.item(i)->icon().isNull());

    // Exactly ten decodes enter and block; the other 490 wait in the queue.
    QTRY_COMPARE(gate.running(), 10);
    QCOMPARE(gate.entered(), 10);
    gate.open();
    QTRY_VERIFY_WITH_TIMEOUT(allRowsHavePictures(strip), 30000);
    QCOMPARE(gate.entered(), 500);
    QCOMPARE(gate.maxRunning(), 10);
    QVERIFY(!gate.ranOnGuiThread());
}

void TestFilmStrip::clearingStopsAndFreesEveryJob_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("clearItems") << QStringLiteral("clear");
    QTest::newRow("setItems") << QStringLiteral("refill");
    QTest::newRow("destructor") << QStringLiteral("destroy");
}

void TestFilmStrip::clearingStopsAndFreesEveryJob()
{
    QFETCH(QString, how);
    Gate gate;
    // 30 jobs on one gate: ten block in their decodes and twenty stay queued.
    auto oldItems = delayedItems(30, &gate);
    auto strip = std::make_unique<IQFileListWidget>();
    auto tester = std::make_unique<QAbstractItemModelTester>(strip->model());
    QSignalSpy rowChanges(strip.get(), &QListWidget::currentRowChanged);
    strip->setItems(oldItems);
    // Sets a current row so the test can check that removing rows reports no further current-row
    // change.
    strip->setCurrentRow(4);
    QCOMPARE(rowChanges.count(), 1);
    std::atomic<int> emitted{0};
    countEmissions(*strip, &emitted);
    QTRY_COMPARE(gate.running(), 10);

    QList<QPointer<IQItemThumbnailThread>> jobs;
    const QList<IQItemThumbnailThread*> rawJobs = jobsOf(*strip);
    for (IQItemThumbnailThread* job : rawJobs)
        jobs << job;
    // The running decodes are let go only once the strip has cancelled every
    // job; the jobs stay alive until they return, so reading them is safe.
    std::thread opener([&gate, rawJobs] {
        QDeadlineTimer deadline(10000);
        while (!deadline.hasExpired()
               && !std::all_of(rawJobs.begin(), rawJobs.end(), [](auto* j) { return j->isCancelled(); }))
            QThread::yieldCurrentThread();
        // Opens even on timeout, so the blocked decodes and the join cannot hang.
        gate.open();
    });

    const auto newItems = delayedItems(3, nullptr);
    if (how == QLatin1String("clear")) {
        strip->clearItems();
    } else if (how == QLatin1String("refill")) {
        strip->setItems(newItems);
    } else {
        // The tester goes first, since it watches the model the strip destroys.
        tester.reset();
        strip.reset();
    }
    opener.join();

    // Returned only once the running decodes were done; the queued ones never
    // started; no result was emitted; every job is gone and no one holds the
    // old items any more.
    QCOMPARE(gate.running(), 0);
    QCOMPARE(gate.entered(), 10);
    QCOMPARE(emitted.load(), 0);
    for (const auto& job : jobs)
        QVERIFY(job.isNull());
    for (const auto& item : oldItems)
        QCOMPARE(item.use_count(), 1L);
    // In the destroy case the strip is gone, so the row checks end here.
    if (!strip)
        return;

    QCOMPARE(rowChanges.count(), 1); // no current-row change while the rows went
    if (how == QLatin1String("clear")) {
        QCOMPARE(strip->count(), 0);
        QVERIFY(strip->items().isEmpty());
        QVERIFY(strip->fileRow(0) == nullptr);
    } else {
        QCOMPARE(strip->count(), 3);
        QCOMPARE(strip->items(), newItems);
        QTRY_VERIFY(allRowsHavePictures(*strip));
    }
}

void TestFilmStrip::resultOfAnEarlierListIsDropped()
{
    // The same item in both lists: its first decode (red) and its second
    // (green) wait at their own gates.
    Gate first;
    Gate second;
    // The first call blocks at `first`, every later call at `second`.
    auto item = std::make_shared<DelayedItem>(QStringLiteral("same"), &first, &second);
    IQFileListWidget strip;
    QAbstractItemModelTester tester(strip.model());
    strip.setItems({item});
    std::atomic<int> emitted{0};
    countEmissions(strip, &emitted);
    first.open();
    QVERIFY(spinUntil(emitted, 1)); // posted, not yet handled

    // Refilling with the same item makes a new row and a new job; the first result, still posted,
    // must not land on it.
    strip.setItems({item});
    QCoreApplication::processEvents(); // the old result is delivered now
    QVERIFY2(strip.item(0)->icon().isNull(), "a result of the earlier list reached the new row");

    second.open();
    QTRY_VERIFY(!strip.item(0)->icon().isNull());
    // The row shows call 1's colour, green, not call 0's red.
    QVERIFY(sameColour(centreOf(rowPicture(strip.item(0))), DelayedItem::colourOfCall(1)));
}

void TestFilmStrip::decodeFinishingAfterARotationKeepsTheNewPicture()
{
    Gate gate;
    auto item = std::make_shared<DelayedItem>(QStringLiteral("turned"), &gate);
    IQFileListWidget strip;
    QAbstractItemModelTester tester(strip.model());
    strip.setItems({item});
    std::atomic<int> emitted{0};
    countEmissions(strip, &emitted);
    gate.open();
    QVERIFY(spinUntil(emitted, 1)); // the decode's result is on its way

    QImage turned(30, 40, QImage::Format_RGB32);
    turned.fill(Qt::blue);
    // The turned picture arrives while the older decode result is still posted.
    strip.updateItemIcon(item, turned);
    // Delivers that older result; the row must keep the blue 30 x 40 picture.
    QCoreApplication::processEvents();
    QVERIFY(sameColour(centreOf(rowPicture(strip.item(0))), Qt::blue));
    // 30 x 40 already fits inside 110, so it is drawn at its own size.
    QCOMPARE(opaqueBounds(rowPicture(strip.item(0))).size(), QSize(30, 40));
}

TARVELO_TEST_MAIN(TestFilmStrip)
#include "tst_filmstrip.moc"
