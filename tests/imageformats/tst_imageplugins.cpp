/*
 * Checks that the program's image plugins are registered with Qt as static plugins and behave as
 * the rest of the program expects. pluginTable fixes the expected order, class names, keys and
 * MIME types, and staticIndex finds each plugin's record in QPluginLoader::staticPlugins() by the
 * className in its metadata. The instance tests use the instance function from QPsdPlugin's
 * record, both directly and through QImageReader. The reader decodes a 3 x 2 document from
 * smallPsd, and the result is compared with the image smallPsdImage builds pixel by pixel. QtTest
 * runs the slots in declaration order, so firstUseFromTenThreads runs first.
 */
#include "TestSupport.h"

#include "PsdWriter.h"

#include <QBuffer>
#include <QImageReader>
#include <QJsonArray>
#include <QJsonObject>
#include <QPluginLoader>
#include <QSemaphore>
#include <QThread>

#include <atomic>
#include <memory>

namespace {

// The program's own plugins in registration order, with their metadata.
struct PluginRow {
    // Compared with the className string in each static plugin's metadata, and used as the row
    // name in metadataMatchesTable.
    const char* className;
    // Expected Keys array, in order; each key must also appear in
    // QImageReader::supportedImageFormats().
    QStringList keys;
    QStringList mimeTypes; // empty: the plugin has no MimeTypes member
};

// Built once, on the first call. Row order is the expected registration order. The lists are
// compared element by element, so order and repeats count: the AVIF row expects image/avif twice.
const QList<PluginRow>& pluginTable()
{
    static const QList<PluginRow> table{
        {"QHeifPlugin",
         {"heic", "heif", "heics", "heifs"},
         {"image/heic", "image/heif", "image/heic-sequence", "image/heif-sequence"}},
        {"QPsdPlugin", {"psd"}, {"image/vnd.adobe.photoshop", "image/psd"}},
        {"QRawPlugin",
         {"crw", "cr2", "cr3", "arw", "sr2", "srf", "orf", "nef", "nrw", "dng", "rw2", "raw", "pef", "mrw", "raf",
          "x3f"},
         {"image/x-canon-crw", "image/x-canon-cr2", "image/x-canon-cr3", "image/x-sony-arw", "image/x-sony-sr2",
          "image/x-sony-srf", "image/x-olympus-orf", "image/x-nikon-nef", "image/x-nikon-nrw", "image/x-adobe-dng",
          "image/x-panasonic-rw2", "image/x-panasonic-raw", "image/x-pentax-pef", "image/x-minolta-mrw",
          "image/x-fuji-raf", "image/x-sigma-x3f"}},
        {"QAVIFPlugin", {"avif", "avifs"}, {"image/avif", "image/avif"}},
        {"QApngPlugin", {"apng"}, {}},
    };
    return table;
}

// Index of the plugin's record in Qt's static list; -1 when absent.
int staticIndex(const char* className)
{
    const QList<QStaticPlugin> plugins = QPluginLoader::staticPlugins();
    for (int i = 0; i < plugins.size(); ++i) {
        // Returns the first record whose metadata className matches, so only the earliest of any
        // repeated registrations is seen.
        if (plugins.at(i).metaData().value(QStringLiteral("className")).toString() == QLatin1String(className))
            return i;
    }
    return -1;
}

// A missing or non-array value gives an empty list, so a plugin without Keys fails the comparison
// against a non-empty row.
QStringList strings(const QJsonValue& value)
{
    QStringList list;
    for (const QJsonValue& v : value.toArray())
        list.append(v.toString());
    return list;
}

// A 3 x 2 RGB document with a distinct colour per pixel.
QByteArray smallPsd()
{
    PsdDocument doc;
    doc.width = 3;
    doc.height = 2;
    doc.compression = 1;
    // Three planes of six bytes, one per channel in row order: plane 0 holds 0x10 to 0x60, plane 1
    // the same values plus one, and plane 2 plus two.
    doc.planes = QByteArray("\x10\x20\x30\x40\x50\x60"
                            "\x11\x21\x31\x41\x51\x61"
                            "\x12\x22\x32\x42\x52\x62",
                            18);
    return writePsd(doc);
}

QImage smallPsdImage()
{
    QImage image(3, 2, QImage::Format_RGB32);
    const uchar r[] = {0x10, 0x20, 0x30, 0x40, 0x50, 0x60};
    for (int i = 0; i < 6; ++i)
        image.setPixel(i % 3, i / 3, qRgb(r[i], r[i] + 1, r[i] + 2));
    return image;
}

QImage readByContent(const QByteArray& bytes)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    // No format name is given, so Qt has to consult the registered plugins to find a handler by
    // the content.
    QImageReader reader(&buffer);
    return reader.read();
}

} // namespace

class TestImagePlugins : public QObject
{
    Q_OBJECT

private slots:
    // First: nothing before it has asked for a plugin object.
    void firstUseFromTenThreads();
    void registeredBeforeMainInTableOrder();
    void metadataMatchesTable_data();
    void metadataMatchesTable();
    void supportedFormatsListTheKeys();
    void destroyedInstanceIsMadeAgain();
};

void TestImagePlugins::firstUseFromTenThreads()
{
    const int index = staticIndex("QPsdPlugin");
    QVERIFY(index >= 0);
    const QtPluginInstanceFunction instance = QPluginLoader::staticPlugins().at(index).instance;
    const QByteArray psd = smallPsd();
    const QImage expected = smallPsdImage();

    constexpr int kThreads = 10;
    // ready counts the threads that have started, and go holds them all back until every one is
    // waiting, so the ten first calls land as close together as possible.
    QSemaphore ready;
    QSemaphore go;
    // Each thread writes only its own slot, and the main thread reads the slots only after every
    // wait has returned.
    QObject* objects[kThreads] = {};
    QImage images[kThreads];
    std::vector<std::unique_ptr<QThread>> threads;
    for (int i = 0; i < kThreads; ++i) {
        // i is captured by value, so each lambda keeps its own slot index while everything else is
        // shared by reference.
        threads.emplace_back(QThread::create([&, i] {
            ready.release();
            go.acquire();
            // Half ask for the object directly, half through Qt's reader.
            if (i % 2 == 0)
                objects[i] = instance();
            images[i] = readByContent(psd);
            if (i % 2 == 1)
                objects[i] = instance();
        }));
        threads.back()->start();
    }
    // Blocks until all ten threads have released ready, then opens the gate for all of them at
    // once.
    ready.acquire(kThreads);
    go.release(kThreads);
    // Each thread gets up to 30 seconds; a thread still running after that fails the test.
    for (auto& thread : threads)
        QVERIFY(thread->wait(30000));

    for (int i = 0; i < kThreads; ++i) {
        QVERIFY(objects[i]);
        // Every thread must get the same object, whichever path it took first.
        QCOMPARE(objects[i], objects[0]);
        QCOMPARE(images[i].convertToFormat(QImage::Format_RGB32), expected);
    }
    // The object lives on the application's thread, not the pool thread
    // that made it.
    QCOMPARE(objects[0]->thread(), qApp->thread());
    // A later call, after the race, returns that same object again.
    QCOMPARE(instance(), objects[0]);
    QCOMPARE(objects[0]->metaObject()->className(), "QPsdPlugin");
}

void TestImagePlugins::registeredBeforeMainInTableOrder()
{
    // No code of the test registered anything: the static initialiser was
    // linked in and ran, for every plugin of the table.
    int previous = -1;
    // Each plugin must be present, and the indices must strictly increase down the table, so the
    // table order is the registration order.
    for (const PluginRow& row : pluginTable()) {
        const int index = staticIndex(row.className);
        QVERIFY2(index >= 0, row.className);
        QVERIFY2(index > previous, row.className);
        previous = index;
    }
}

void TestImagePlugins::metadataMatchesTable_data()
{
    QTest::addColumn<int>("row");
    // One data row per table row, named after the class and carrying only the row's index.
    for (int i = 0; i < pluginTable().size(); ++i)
        QTest::newRow(pluginTable().at(i).className) << i;
}

void TestImagePlugins::metadataMatchesTable()
{
    QFETCH(int, row);
    const PluginRow& expected = pluginTable().at(row);
    const int index = staticIndex(expected.className);
    QVERIFY2(index >= 0, "not registered");
    const QJsonObject meta = QPluginLoader::staticPlugins().at(index).metaData();
    // Every plugin of the table must register under the image IO handler factory interface.
    QCOMPARE(meta.value(QStringLiteral("IID")).toString(),
             QStringLiteral("org.qt-project.Qt.QImageIOHandlerFactoryInterface"));
    const QJsonObject data = meta.value(QStringLiteral("MetaData")).toObject();
    QCOMPARE(strings(data.value(QStringLiteral("Keys"))), expected.keys);
    // An empty expected list means the MimeTypes member must be missing altogether, not merely
    // empty.
    if (expected.mimeTypes.isEmpty())
        QVERIFY(!data.contains(QStringLiteral("MimeTypes")));
    else
        QCOMPARE(strings(data.value(QStringLiteral("MimeTypes"))), expected.mimeTypes);
}

void TestImagePlugins::supportedFormatsListTheKeys()
{
    const QList<QByteArray> formats = QImageReader::supportedImageFormats();
    for (const PluginRow& row : pluginTable()) {
        // Keys are checked as Latin-1 bytes, the form in which supportedImageFormats() returns
        // them.
        for (const QString& key : row.keys)
            QVERIFY2(formats.contains(key.toLatin1()), qPrintable(key));
    }
    // Debian's dynamic WebP plugin is still found.
    QVERIFY(formats.contains("webp"));
    // "psb" is read but is not a key.
    QVERIFY(!formats.contains("psb"));
}

void TestImagePlugins::destroyedInstanceIsMadeAgain()
{
    const int index = staticIndex("QPsdPlugin");
    QVERIFY(index >= 0);
    const QtPluginInstanceFunction instance = QPluginLoader::staticPlugins().at(index).instance;
    // QPointer clears itself when its object is deleted, which the check after the deletion relies
    // on.
    QPointer<QObject> first = instance();
    QVERIFY(first);
    delete first.data();
    QVERIFY(!first);
    // After the deletion, the instance function must build a new object and keep returning it on
    // later calls.
    QObject* second = instance();
    QVERIFY(second);
    QCOMPARE(instance(), second);
    // Decoding through the reader still works with the new object in place.
    QCOMPARE(readByContent(smallPsd()).convertToFormat(QImage::Format_RGB32), smallPsdImage());
}

TARVELO_TEST_MAIN(TestImagePlugins)
#include "tst_imageplugins.moc"
