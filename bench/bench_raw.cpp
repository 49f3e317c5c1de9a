// Camera raw thumbnail by the embedded preview against a full development
// of the same file, both through the reader, in one run; and the preview's
// thumbnail through the helper process (as the program reads) against the
// same decoding in this process (as the reader ran it before the helper).
//
// Run: build/bench/bench_raw [repeats=5]
// The file is made in memory: a 12-megapixel (4000 x 3000) 16-bit RGGB
// DNG with a 1616 x 1080 JPEG preview. Its picture is flat quadrants, so
// the preview's JPEG decodes somewhat faster than a real photo's would;
// the development costs the same whatever the picture.
#include "DngFixture.h"
#include "ImageAllocationLimit.h"
#include "QRawPlugin.h"
#include "RawDecoder.h"
#include "RawIOHandler.h"

#include <libraw.h>

#include <QBuffer>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QImage>
#include <QImageIOHandler>
#include <QImageReader>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

namespace {

// One read through a fresh handler; the time in milliseconds, -1 on failure.
double timedRead(const QByteArray& bytes, QSize scaled, QSize* delivered)
{
    QElapsedTimer clock;
    clock.start();
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QRawPlugin plugin;
    std::unique_ptr<QImageIOHandler> handler(plugin.create(&buffer, "dng"));
    if (scaled.isValid())
        handler->setOption(QImageIOHandler::ScaledSize, scaled);
    QImage image;
    if (!handler->read(&image))
        return -1;
    *delivered = image.size();
    return double(clock.nsecsElapsed()) / 1e6;
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

std::unique_ptr<RawSource> inProcess(qint64 capBytes)
{
    return std::make_unique<InProcessRawSource>(capBytes);
}

// The reader's preview path as it ran before the helper: LibRaw in this
// process, the preview's JPEG decoded by Qt. Only for the comparison (a
// copy of the pixels into the reader's image is the one step added).
class BeforeHelperSource : public RawSource
{
public:
    bool open(size_t size, PartReader read, RawInfo* info) override
    {
        m_bytes.resize(qsizetype(size));
        if (!read(0, size, m_bytes.data()))
            return false;
        m_stream = std::make_unique<LibRaw_buffer_datastream>(m_bytes.data(), size_t(m_bytes.size()));
        m_processor = std::make_unique<LibRaw>(LIBRAW_OPTIONS_NONE);
        libraw_output_params_t& params = m_processor->imgdata.params;
        params.four_color_rgb = 1;
        params.use_camera_wb = 1;
        params.use_camera_matrix = 1;
        params.output_color = 1;
        params.use_fuji_rotate = 1;
        params.green_matching = 1;
        params.max_raw_memory_mb = unsigned(kDefaultImageAllocationLimitMB);
        if (m_processor->open_datastream(m_stream.get()) != LIBRAW_SUCCESS)
            return false;
        const libraw_image_sizes_t& sizes = m_processor->imgdata.sizes;
        const libraw_thumbnail_t& thumb = m_processor->imgdata.thumbnail;
        info->width = sizes.width;
        info->height = sizes.height;
        info->flip = sizes.flip;
        info->previewWidth = thumb.twidth;
        info->previewHeight = thumb.theight;
        info->previewKind = LibRawPreview;
        info->previewBytes = thumb.tlength;
        return true;
    }
    // The whole preview, as the reader then decoded it, whatever the size.
    bool picture(const RawRequest& request, const PixelAllocator& allocate) override
    {
        if (!request.preview || m_processor->unpack_thumb() != LIBRAW_SUCCESS)
            return false;
        int error = 0;
        libraw_processed_image_t* processed = m_processor->dcraw_make_mem_thumb(&error);
        if (!processed)
            return false;
        QImage image;
        const bool decoded = processed->type == LIBRAW_IMAGE_JPEG
                             && image.loadFromData(processed->data, int(processed->data_size), "JPEG");
        LibRaw::dcraw_clear_mem(processed);
        if (!decoded)
            return false;
        image = image.convertToFormat(QImage::Format_RGB32);
        uint32_t* out = allocate(image.width(), image.height());
        if (!out)
            return false;
        memcpy(out, image.constBits(), size_t(image.sizeInBytes()));
        return true;
    }

private:
    QByteArray m_bytes;
    std::unique_ptr<LibRaw_buffer_datastream> m_stream;
    std::unique_ptr<LibRaw> m_processor;
};

std::unique_ptr<RawSource> beforeHelper(qint64)
{
    return std::make_unique<BeforeHelperSource>();
}

// The reader's two debug lines would interleave with the report.
void quiet(QtMsgType type, const QMessageLogContext&, const QString& message)
{
    if (type != QtDebugMsg)
        fprintf(stderr, "%s\n", qPrintable(message));
}

} // namespace

int main(int argc, char* argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    qInstallMessageHandler(quiet);
    QImageReader::setAllocationLimit(kDefaultImageAllocationLimitMB);
    const int repeats = argc > 1 ? qMax(1, atoi(argv[1])) : 5;
    // The benchmark does not sit beside the program.
    if (qEnvironmentVariableIsEmpty("TARVELO_RAWHELPER"))
        qputenv("TARVELO_RAWHELPER", TARVELO_RAWHELPER_BUILT);

    DngFixture::Options options;
    options.sensor = QSize(4000, 3000);
    options.preview = QSize(1616, 1080);
    const QByteArray file = DngFixture::dng(options);
    printf("file: %.1f MB, sensor %dx%d, preview %dx%d\n", double(file.size()) / (1 << 20), options.sensor.width(),
           options.sensor.height(), options.preview.width(), options.preview.height());

    std::vector<double> previewMs, developMs;
    QSize thumbSize, fullSize;
    for (int i = 0; i < repeats; ++i) {
        previewMs.push_back(timedRead(file, QSize(240, 160), &thumbSize));
        developMs.push_back(timedRead(file, QSize(), &fullSize));
        if (previewMs.back() < 0 || developMs.back() < 0) {
            fprintf(stderr, "a read failed\n");
            return 1;
        }
    }
    // Helper and in-process reads taken in turns, so that both see the same
    // machine.
    std::vector<double> helperMs, inProcessMs, beforeMs;
    QSize helperSize, inProcessSize, beforeSize;
    for (int i = 0; i < 4 * repeats; ++i) {
        RawIOHandler::setSourceFactory(nullptr);
        helperMs.push_back(timedRead(file, QSize(240, 160), &helperSize));
        RawIOHandler::setSourceFactory(inProcess);
        inProcessMs.push_back(timedRead(file, QSize(240, 160), &inProcessSize));
        RawIOHandler::setSourceFactory(beforeHelper);
        beforeMs.push_back(timedRead(file, QSize(240, 160), &beforeSize));
        RawIOHandler::setSourceFactory(nullptr);
        if (helperMs.back() < 0 || inProcessMs.back() < 0 || beforeMs.back() < 0) {
            fprintf(stderr, "a thumbnail read failed\n");
            return 1;
        }
    }
    const double h = median(helperMs), in = median(inProcessMs), before = median(beforeMs);
    printf("thumbnail by preview through the helper (%dx%d): median %.1f ms over %d reads\n", helperSize.width(),
           helperSize.height(), h, 4 * repeats);
    printf("thumbnail by preview in this process (%dx%d):    median %.1f ms over %d reads\n", inProcessSize.width(),
           inProcessSize.height(), in, 4 * repeats);
    printf("thumbnail by preview as read before the helper:  median %.1f ms over %d reads\n", before,
           4 * repeats);
    printf("ratio helper / before the helper: %.3f (goal: at most 1.3); helper / in process: %.3f\n", h / before,
           h / in);

    const double p = median(previewMs), d = median(developMs);
    printf("thumbnail by preview (%dx%d): median %.1f ms over %d reads\n", thumbSize.width(), thumbSize.height(), p,
           repeats);
    printf("full development (%dx%d):   median %.1f ms over %d reads\n", fullSize.width(), fullSize.height(), d,
           repeats);
    printf("ratio preview / development: %.4f (goal: at most 0.1)\n", p / d);
    return 0;
}
