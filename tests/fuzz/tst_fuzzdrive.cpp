// The fuzz targets' drive over small animations made here: it must reach
// the last frame and take the jumps the input's last bytes ask for, or the
// fuzzer never steers into those paths.

#include "FuzzDrive.h"
#include "HeifAvifFixtures.h"
#include "ImageFixtures.h"
#include "QAVIFPlugin.h"
#include "QApngPlugin.h"

#include <QColor>
#include <QImage>
#include <QImageIOPlugin>
#include <QList>
#include <QTest>

#include <memory>

namespace {

// Frame colours in order: the observer compares each step's frame index against this list, so
// frame 0 must show red, 1 green and 2 blue.
const QList<QColor> kColours{Qt::red, Qt::green, Qt::blue};

// Read from the end: jump to 0 (backward), skip to the image after the
// next (2), jump past the last (4 of 3).
const QByteArray kJumpBytes("\x05\x80\x01", 3);

// One image per entry of kColours, each filled solid with that colour; ARGB32 keeps an alpha
// channel, so the encoders see the same pixels for every frame.
QList<QImage> solidColours(QSize size)
{
    QList<QImage> frames;
    for (const QColor& colour : kColours) {
        QImage frame(size, QImage::Format_ARGB32);
        frame.fill(colour);
        frames.append(frame);
    }
    return frames;
}

// Formats a step as its kind, frame, outcome and an optional " scaled" suffix, for example "jump 4
// refused scaled"; the kind indexes a three-entry table, so it must be 0, 1 or 2.
QString describe(const DriveStep& step)
{
    static const char* const kinds[] = {"read", "jump", "next"};
    return QStringLiteral("%1 %2 %3%4")
        .arg(QLatin1String(kinds[step.kind]))
        .arg(step.frame)
        .arg(step.ok ? QStringLiteral("ok") : QStringLiteral("refused"))
        .arg(step.scaled ? QStringLiteral(" scaled") : QString());
}

} // namespace

class TestFuzzDrive : public QObject
{
    Q_OBJECT

private slots:
    void everyFrameThenJumps_data();
    void everyFrameThenJumps();
};

void TestFuzzDrive::everyFrameThenJumps_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("reader");

    const QList<QImage> frames = solidColours(QSize(32, 32));
    // The jump bytes go after the file's end, where the drive reads its choices from the input's
    // last bytes.
    QTest::newRow("apng") << ImageFixtures::animatedPng(frames, 100) + kJumpBytes << QStringLiteral("apng");
    const QByteArray avif = HeifAvifFixtures::avifEncode(frames, 10, {QStringLiteral("--lossless")});
    // An empty encoding stays empty rather than becoming three stray bytes, so the test stops at
    // its first check with the encoder's failure.
    QTest::newRow("avif sequence") << (avif.isEmpty() ? avif : avif + kJumpBytes) << QStringLiteral("avif");
}

void TestFuzzDrive::everyFrameThenJumps()
{
    QFETCH(QByteArray, file);
    QFETCH(QString, reader);
    QVERIFY2(!file.isEmpty(), "the encoder wrote no file");

    std::unique_ptr<QImageIOPlugin> plugin;
    if (reader == QLatin1String("apng"))
        plugin = std::make_unique<QApngPlugin>();
    else
        plugin = std::make_unique<QAVIFPlugin>();

    QStringList wrongColours;
    // For every step the drive reports, the centre pixel must match the frame's colour; a frame
    // outside 0 to 2 wants an invalid QColor.
    const DriveObserver observer = [&](const DriveStep& step, const QImage& image) {
        const QColor seen = image.pixelColor(image.width() / 2, image.height() / 2);
        const QColor wanted = step.frame >= 0 && step.frame < kColours.size() ? kColours.at(step.frame) : QColor();
        if (seen != wanted)
            wrongColours << describe(step) + QStringLiteral(": ") + seen.name();
    };
    const std::vector<DriveStep> steps = driveImageHandler(
        *plugin, QByteArray(), reinterpret_cast<const uint8_t*>(file.constData()), size_t(file.size()), observer);

    QStringList taken;
    for (const DriveStep& step : steps)
        taken << describe(step);
    QStringList wanted;
    // The same sequence is expected twice, plain and then scaled: each frame read in turn, the
    // read past the last refused, then the jumps from kJumpBytes, each followed by a read.
    for (const QString& scaled : {QString(), QStringLiteral(" scaled")}) {
        wanted << QStringLiteral("read 0 ok") + scaled << QStringLiteral("read 1 ok") + scaled
               << QStringLiteral("read 2 ok") + scaled << QStringLiteral("read 3 refused") + scaled
               << QStringLiteral("jump 0 ok") + scaled << QStringLiteral("read 0 ok") + scaled
               << QStringLiteral("next 2 ok") + scaled << QStringLiteral("read 2 ok") + scaled
               << QStringLiteral("jump 4 refused") + scaled << QStringLiteral("read -1 refused") + scaled;
    }
    QCOMPARE(taken, wanted);
    // Colour mismatches are checked after the step order, so a wrong order is reported first.
    QVERIFY2(wrongColours.isEmpty(), qPrintable(wrongColours.join(QStringLiteral("; "))));
}

QTEST_GUILESS_MAIN(TestFuzzDrive)
#include "tst_fuzzdrive.moc"
