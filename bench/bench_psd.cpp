// Decode of a 50-megapixel Photoshop document per colour mode, Raw and
// PackBits, against Qt's BMP reader on the same pixel count.
// Run: build/bench/bench_psd  (ratio = BMP time / PSD time; 1 is as fast)
#include "PsdWriter.h"

#include <QBuffer>
#include <QGuiApplication>
#include <QImage>
#include <QImageReader>
#include <QRandomGenerator>

#include <benchmark/benchmark.h>

#include <cstdio>

namespace {

constexpr int kWidth = 10000;
constexpr int kHeight = 5000; // 50 megapixels

// A photo-like plane: smooth gradients with a little noise, so that
// PackBits finds runs in some rows and not in others.
QByteArray plane(int channel)
{
    // Seeding with channel + 1 gives each channel its own fixed noise, so plane(0) is the same
    // bytes here and in the BMP source.
    QRandomGenerator random(quint32(channel + 1));
    QByteArray bytes(qsizetype(kWidth) * kHeight, Qt::Uninitialized);
    for (int y = 0; y < kHeight; ++y) {
        char* row = bytes.data() + qsizetype(y) * kWidth;
        // Rows alternate in bands of 64: rows 0–63 are flat, 64–127 are noisy, and so on.
        const bool noisy = (y / 64) % 2;
        for (int x = 0; x < kWidth; ++x) {
            // Worked example: x = 85, y = 45, channel 1 gives 2 + 2 + 50 = 54; noisy rows add 0–7,
            // masked back into a byte.
            const int base = (x / 40 + y / 20 + channel * 50) & 0xff;
            row[x] = char(noisy ? (base + int(random.bounded(8))) & 0xff : base);
        }
    }
    return bytes;
}

QByteArray document(quint16 mode, quint16 channels, quint16 compression)
{
    PsdDocument doc;
    doc.mode = mode;
    doc.channels = channels;
    doc.depth = 8;
    doc.width = kWidth;
    doc.height = kHeight;
    // Compression 0 stores planes raw and 1 PackBits-encodes them, matching the _raw and _rle
    // captures below.
    doc.compression = compression;
    // Planes are appended in channel order, each with its own seed.
    for (int c = 0; c < channels; ++c)
        doc.planes += plane(c);
    return writePsd(doc);
}

QImage decode(const QByteArray& bytes, const char* format)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, format);
    return reader.read();
}

// Only the decode is timed; the document bytes are built before the loop, and a null image stops
// the case with an error.
void run(benchmark::State& state, const QByteArray& bytes, const char* format)
{
    for (auto _ : state) {
        const QImage image = decode(bytes, format);
        if (image.isNull()) {
            state.SkipWithError("decode failed");
            return;
        }
        benchmark::DoNotOptimize(image.constBits());
    }
    // Counted as a rate: 50 megapixels per iteration times the iterations (250 over 5), divided by
    // the run's time.
    state.counters["Mpx/s"] =
        benchmark::Counter(double(kWidth) * kHeight / 1e6 * double(state.iterations()), benchmark::Counter::kIsRate);
}

void BM_QtBmp(benchmark::State& state)
{
    QImage image(kWidth, kHeight, QImage::Format_RGB32);
    // Same planes 0–2 as the PSD RGB case, so both readers decode identical pixels.
    const QByteArray r = plane(0), g = plane(1), b = plane(2);
    for (int y = 0; y < kHeight; ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < kWidth; ++x) {
            const qsizetype i = qsizetype(y) * kWidth + x;
            line[x] = qRgb(uchar(r[i]), uchar(g[i]), uchar(b[i]));
        }
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "bmp");
    // Drops the 200 MB RGB32 copy (10000 × 5000 × 4 bytes) before the timed reads.
    image = QImage();
    run(state, bytes, "bmp");
}

void BM_Psd(benchmark::State& state, quint16 mode, quint16 channels, quint16 compression)
{
    // Building the document happens here, outside run's timed loop.
    run(state, document(mode, channels, compression), "psd");
}

} // namespace

BENCHMARK(BM_QtBmp)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK_CAPTURE(BM_Psd, rgb_raw, 3, 3, 0)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK_CAPTURE(BM_Psd, rgb_rle, 3, 3, 1)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK_CAPTURE(BM_Psd, grey_raw, 1, 1, 0)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK_CAPTURE(BM_Psd, grey_rle, 1, 1, 1)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK_CAPTURE(BM_Psd, cmyk_raw, 4, 4, 0)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK_CAPTURE(BM_Psd, cmyk_rle, 4, 4, 1)->Unit(benchmark::kMillisecond)->Iterations(5);
// Lab cases run three iterations instead of five.
BENCHMARK_CAPTURE(BM_Psd, lab_raw, 9, 3, 0)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_CAPTURE(BM_Psd, lab_rle, 9, 3, 1)->Unit(benchmark::kMillisecond)->Iterations(3);

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    // A 50-megapixel image is over the program's default cap.
    QImageReader::setAllocationLimit(0);
    // Consumes the benchmark's own flags from argc and argv before the run.
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
