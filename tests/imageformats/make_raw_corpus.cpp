// Writes the seed corpus of the raw fuzz target: small DNG files of every
// kind the fixture makes. Run by hand after changing the fixture:
//
//     build/tests/imageformats/make_raw_corpus fuzz/corpus/fuzz_raw

#include "DngFixture.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>

#include <cstdio>

using namespace DngFixture;

int main(int argc, char* argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    if (argc != 2) {
        fprintf(stderr, "usage: make_raw_corpus <folder>\n");
        return 2;
    }
    const QDir dir(QString::fromLocal8Bit(argv[1]));
    if (!dir.mkpath(QStringLiteral(".")))
        return 1;
    struct Seed {
        const char* name;
        Options options;
    };
    // The driver's scaled pass asks for at most 120 x 120, so some previews
    // are larger than that to take the preview path; LibRaw refuses sensors
    // under 22 pixels a side.
    const Seed seeds[] = {
        {"jpeg-upright.dng", {QSize(24, 24), QSize(160, 120), Preview::Jpeg, 1}},
        {"jpeg-turned-cw.dng", {QSize(32, 24), QSize(160, 120), Preview::Jpeg, 6}},
        {"jpeg-turned-ccw.dng", {QSize(24, 32), QSize(128, 160), Preview::Jpeg, 8}},
        {"jpeg-small.dng", {QSize(24, 24), QSize(8, 8), Preview::Jpeg, 3}},
        {"bitmap-half-turn.dng", {QSize(24, 24), QSize(130, 4), Preview::Bitmap, 3}},
        {"bitmap-small.dng", {QSize(32, 24), QSize(6, 4), Preview::Bitmap, 1}},
        {"sensor-only.dng", {QSize(24, 24), QSize(), Preview::None, 1}},
        {"sensor-only-turned.dng", {QSize(22, 24), QSize(), Preview::None, 6}},
    };
    for (const Seed& seed : seeds) {
        QFile file(dir.filePath(QString::fromLatin1(seed.name)));
        if (!file.open(QIODevice::WriteOnly) || file.write(dng(seed.options)) < 0)
            return 1;
    }
    // Previews of four inks, which the decoder turns into RGB itself.
    for (const bool ycck : {false, true}) {
        Options options{QSize(24, 24), QSize(160, 120), Preview::Jpeg, 1};
        options.previewJpeg = adobeCmykJpeg(scene(options.preview), ycck);
        QFile file(dir.filePath(QString::fromLatin1(ycck ? "jpeg-ycck.dng" : "jpeg-cmyk.dng")));
        if (!file.open(QIODevice::WriteOnly) || file.write(dng(options)) < 0)
            return 1;
    }
    return 0;
}
