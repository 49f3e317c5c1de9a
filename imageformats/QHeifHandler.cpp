/*
 * Decodes the primary image of a HEIF file with libheif, from bytes ParseOnce reads once.
 * ensureParsed checks the box layout, builds a context over the kept bytes without copying them,
 * takes the primary handle, and refuses a size beyond the decode cap or the peak budget. read then
 * decodes to interleaved 8-bit RGB or RGBA and copies the rows into a QImage. The parse state ends
 * as Done after one successful read and as Failed after a failed one, and canRead answers false in
 * both.
 */
#include "QHeifHandler.h"

#include "DecodeCap.h"
#include "DecodePeak.h"
#include "IsoImage.h"

#include <QColorSpace>
#include <QImage>
#include <QVariant>

#include <libheif/heif.h>

#include <cstring>
#include <memory>

namespace {

// libheif's plugins are loaded once per process and never unloaded.
void initLibheif()
{
    // A function-local static is initialised once, even when several threads arrive together.
    static const bool done = [] {
        heif_init(nullptr);
        return true;
    }();
    (void)done;
}

// Deleters for unique_ptr, so that the decoded image and the options are released on every return
// path.
struct ImageRelease {
    void operator()(heif_image* image) const { heif_image_release(image); }
};
struct OptionsFree {
    void operator()(heif_decoding_options* options) const { heif_decoding_options_free(options); }
};

QColorSpace colorSpaceOf(const heif_image_handle* handle)
{
    // Only these two profile types carry raw ICC bytes; any other type gives an empty colour
    // space.
    if (heif_image_handle_get_color_profile_type(handle) != heif_color_profile_type_prof
        && heif_image_handle_get_color_profile_type(handle) != heif_color_profile_type_rICC)
        return {};
    const size_t size = heif_image_handle_get_raw_color_profile_size(handle);
    // An ICC profile is a few kilobytes; a claim of more is not believed.
    if (size == 0 || size > 4 * 1024 * 1024)
        return {};
    // The buffer is sized from the size libheif reports, which has been bounded above.
    QByteArray icc(qsizetype(size), Qt::Uninitialized);
    if (heif_image_handle_get_raw_color_profile(handle, icc.data()).code != heif_error_Ok)
        return {};
    return QColorSpace::fromIccProfile(icc);
}

} // namespace

QHeifHandler::~QHeifHandler()
{
    // The handle is released before the context that produced it.
    if (m_handle)
        heif_image_handle_release(m_handle);
    if (m_context)
        heif_context_free(m_context);
}

bool QHeifHandler::canRead(QIODevice* device)
{
    return IsoImage::hasHeifBrand(IsoImage::brands(device));
}

bool QHeifHandler::canRead() const
{
    if (m_parse.state() == ParseOnce::State::Failed || m_parse.state() == ParseOnce::State::Done)
        return false;
    if (m_parse.state() == ParseOnce::State::Parsed)
        return true;
    if (!canRead(device()))
        return false;
    setFormat("heif");
    return true;
}

bool QHeifHandler::ensureParsed()
{
    return m_parse.ensure(device(), IsoImage::hasHeifBrand, [this](const QByteArray& data, const DecodeCap& cap) {
        // The picture libheif will make, read from the boxes: a grid whose
        // item size lies, or whose tiles do not make it, is refused here.
        const IsoImage::Layout layout = IsoImage::read(data, true);
        // A refused layout stops before libheif sees the bytes. Any other state goes on, and the
        // handle's size stands in for the layout below.
        if (layout.state == IsoImage::Layout::State::Refused)
            return false;
        initLibheif();
        m_context = heif_context_alloc();
        if (!m_context)
            return false;
        // libheif itself then refuses a side longer than the cap.
        heif_context_set_maximum_image_size_limit(m_context, int(cap.maxSide));
        // Without a copy, the context reads the bytes m_parse keeps, which must outlive m_context.
        if (heif_context_read_from_memory_without_copy(m_context, data.constData(), size_t(data.size()), nullptr).code
            != heif_error_Ok)
            return false;
        if (heif_context_get_primary_image_handle(m_context, &m_handle).code != heif_error_Ok || !m_handle)
            return false;
        // The handle's size is the size after the file's transformations.
        const int width = heif_image_handle_get_width(m_handle);
        const int height = heif_image_handle_get_height(m_handle);
        IsoImage::Picture picture = layout.primary;
        // When the boxes gave no usable picture, the peak estimate is based on the handle's size.
        if (layout.state != IsoImage::Layout::State::Ok)
            picture.size = picture.tileSize = QSize(width, height);
        // Depth and alpha take the larger value, or either flag, of the boxes and the handle, so
        // the estimate falls below neither.
        picture.depth = qMax(picture.depth, heif_image_handle_get_luma_bits_per_pixel(m_handle));
        picture.alpha = picture.alpha || heif_image_handle_has_alpha_channel(m_handle) != 0;
        // Both the transformed size and the coded size must pass the cap before the peak estimate
        // is tested.
        if (!cap.admits(width, height) || !cap.admits(picture.size.width(), picture.size.height())
            || !DecodePeak::admits(qint64(IsoImage::heifPeakBytes(picture, false))))
            return false;
        m_size = QSize(width, height);
        return true;
    });
}

bool QHeifHandler::read(QImage* image)
{
    if (!ensureParsed())
        return false;
    // The state is set to Failed before decoding, so every early return leaves it that way and the
    // decode is never retried. finish replaces it on success.
    m_parse.fail();

    const bool alpha = heif_image_handle_has_alpha_channel(m_handle) != 0;
    const bool premultiplied = alpha && heif_image_handle_is_premultiplied_alpha(m_handle) != 0;
    std::unique_ptr<heif_decoding_options, OptionsFree> options(heif_decoding_options_alloc());
    if (!options)
        return false;
    // High-bit-depth images come out at 8 bits per channel, which is what the row copy below
    // assumes.
    options->convert_hdr_to_8bit = 1;
    heif_image* decodedRaw = nullptr;
    const heif_error error =
        heif_decode_image(m_handle, &decodedRaw, heif_colorspace_RGB,
                          alpha ? heif_chroma_interleaved_RGBA : heif_chroma_interleaved_RGB, options.get());
    std::unique_ptr<heif_image, ImageRelease> decoded(decodedRaw);
    if (error.code != heif_error_Ok || !decoded)
        return false;

    // The decoded plane is checked against what the copy below reads.
    const int width = heif_image_get_width(decoded.get(), heif_channel_interleaved);
    const int height = heif_image_get_height(decoded.get(), heif_channel_interleaved);
    int stride = 0;
    const uint8_t* plane = heif_image_get_plane_readonly(decoded.get(), heif_channel_interleaved, &stride);
    const int channels = alpha ? 4 : 3;
    // The stride must cover a whole row. With width 100 and RGB, stride must be at least 300, or
    // the copies would read past a row.
    if (!plane || width <= 0 || height <= 0 || qint64(stride) < qint64(width) * channels)
        return false;
    // The decoded plane's size may differ from the handle's, so it is checked against the current
    // cap again.
    if (!DecodeCap::current().admits(width, height))
        return false;

    // These byte-ordered formats match libheif's interleaved R, G, B(, A) layout on any machine.
    const QImage::Format format = !alpha          ? QImage::Format_RGB888
                                  : premultiplied ? QImage::Format_RGBA8888_Premultiplied
                                                  : QImage::Format_RGBA8888;
    QImage result;
    if (!allocateImage(QSize(width, height), format, &result))
        return false;
    const size_t rowBytes = size_t(width) * size_t(channels);
    // Rows are copied one by one because libheif's stride and Qt's bytesPerLine may differ.
    for (int y = 0; y < height; ++y)
        memcpy(result.scanLine(y), plane + qint64(y) * stride, rowBytes);
    const QColorSpace space = colorSpaceOf(m_handle);
    if (space.isValid())
        result.setColorSpace(space);
    *image = result;
    m_parse.finish();
    return true;
}

bool QHeifHandler::supportsOption(ImageOption option) const
{
    return option == Size;
}

QVariant QHeifHandler::option(ImageOption option) const
{
    if (option != Size)
        return {};
    // Parsing is not a change the caller sees: it only fills the cache.
    auto* self = const_cast<QHeifHandler*>(this);
    if (m_parse.state() == ParseOnce::State::Fresh)
        self->ensureParsed();
    // m_size stays invalid unless a parse succeeded, so a failed parse gives an empty QVariant.
    return m_size.isValid() ? QVariant(m_size) : QVariant();
}

int QHeifHandler::imageCount() const
{
    // Only the primary image is decoded, so the count is always one.
    return 1;
}

int QHeifHandler::currentImageNumber() const
{
    return 0;
}
