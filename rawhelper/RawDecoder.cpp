#include "RawDecoder.h"

#include "RawBitmap.h"
#include "RawHelperProtocol.h"

#include <libraw.h>

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <new>
#include <utility>
#include <vector>

// libjpeg's header leaves these to its includer.
#include <jpeglib.h>
#include <malloc.h>

namespace {

struct ProcessedImageDeleter {
    void operator()(libraw_processed_image_t* image) const { LibRaw::dcraw_clear_mem(image); }
};
using ProcessedImage = std::unique_ptr<libraw_processed_image_t, ProcessedImageDeleter>;

struct JpegError {
    jpeg_error_mgr manager;
    jmp_buf jump;
};

[[noreturn]] void jpegFailed(j_common_ptr info)
{
    longjmp(reinterpret_cast<JpegError*>(info->err)->jump, 1);
}

// Damaged-data notices would go to stderr.
void jpegQuiet(j_common_ptr) {}

// One row of CMYK samples, as libjpeg hands out CMYK and YCCK files, into
// 0xffRRGGBB pixels in place (both are four bytes a pixel). The samples
// are taken as inverted, the way Adobe's programs write them and Qt's
// JPEG reader reads every CMYK file: each colour is its ink's value
// times black's, over 255.
void cmykRowToRgb(uint32_t* row, unsigned width)
{
    const unsigned char* in = reinterpret_cast<const unsigned char*>(row);
    for (unsigned i = 0; i < width; ++i, in += 4) {
        const uint32_t k = in[3];
        const uint32_t r = k * in[0] / 255, g = k * in[1] / 255, b = k * in[2] / 255;
        row[i] = 0xff000000u | r << 16 | g << 8 | b;
    }
}

// A preview JPEG into 0xffRRGGBB pixels. libjpeg's own buffers (a
// progressive file keeps every coefficient: two bytes a sample) and the
// output are checked against the cap from the header, before decoding.
bool decodeJpeg(const unsigned char* data, size_t size, int64_t cap, const PixelAllocator& allocate)
{
    if (!data || size == 0)
        return false;
    jpeg_decompress_struct info;
    JpegError error;
    info.err = jpeg_std_error(&error.manager);
    error.manager.error_exit = jpegFailed;
    error.manager.output_message = jpegQuiet;
    if (setjmp(error.jump)) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, data, static_cast<unsigned long>(size));
    if (jpeg_read_header(&info, TRUE) != JPEG_HEADER_OK) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    const int64_t pixels = int64_t(info.image_width) * info.image_height;
    int64_t held = pixels * 4;
    if (jpeg_has_multiple_scans(&info))
        held += pixels * info.num_components * 2;
    const bool cmyk = info.jpeg_color_space == JCS_CMYK || info.jpeg_color_space == JCS_YCCK;
    const bool convertible = info.jpeg_color_space == JCS_GRAYSCALE || info.jpeg_color_space == JCS_YCbCr
                             || info.jpeg_color_space == JCS_RGB || cmyk;
    if (pixels <= 0 || !convertible || (cap >= 0 && held > cap)) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    if (cap >= 0)
        info.mem->max_memory_to_use = long(cap);
    // In memory order blue, green, red, 255: RGB32 as it is. libjpeg turns
    // YCCK into CMYK, not into RGB: that is converted row by row here.
    info.out_color_space = cmyk ? JCS_CMYK : JCS_EXT_BGRA;
    jpeg_start_decompress(&info);
    uint32_t* out = info.output_components == 4 ? allocate(int(info.output_width), int(info.output_height)) : nullptr;
    if (!out) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    while (info.output_scanline < info.output_height) {
        uint32_t* pixels = out + size_t(info.output_scanline) * info.output_width;
        JSAMPROW row = reinterpret_cast<JSAMPROW>(pixels);
        // Only a suspending source gives no row; this one never does.
        if (jpeg_read_scanlines(&info, &row, 1) != 1) {
            jpeg_destroy_decompress(&info);
            return false;
        }
        if (cmyk)
            cmykRowToRgb(pixels, info.output_width);
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    return true;
}

} // namespace

void zeroFillAllocations()
{
    // glibc fills new blocks with the complement of the low byte.
    mallopt(M_PERTURB, 0xff);
}

namespace {

void configure(LibRaw& processor, int64_t cap)
{
    // LibRaw's default handlers print damaged-data notices to stderr.
    processor.set_dataerror_handler(nullptr, nullptr);
    processor.set_memerror_handler(nullptr, nullptr);

    libraw_output_params_t& params = processor.imgdata.params;
    params.four_color_rgb = 1;
    params.use_camera_wb = 1;
    params.use_camera_matrix = 1;
    params.output_color = 1;
    params.output_tiff = 0;
    params.use_fuji_rotate = 1;
    params.green_matching = 1;
    // One decode limit for every library.
    if (cap > 0)
        params.max_raw_memory_mb = unsigned(cap / (1024 * 1024));
}

// LibRaw's stream over the bytes in memory, each block brought in by
// `fetch` before LibRaw first reads from it. Reads that may run to the end
// (a string scanned, a JPEG or JPEG 2000 source over the rest) bring in
// everything after the position first. A block that cannot be had reads as
// the end of the file.
class FetchingStream : public LibRaw_buffer_datastream
{
public:
    static constexpr size_t kBlock = size_t(1) << 20;
    static constexpr size_t kBlocksAPart = size_t(RawHelperProtocol::kPartBytes) / kBlock;
    static_assert(kBlocksAPart >= 1, "a part holds whole blocks");

    FetchingStream(void* data, size_t size, RawDecoder::Fetch fetch)
        : LibRaw_buffer_datastream(data, size)
        , m_size(size)
        , m_have((size + kBlock - 1) / kBlock, false)
        , m_fetch(std::move(fetch))
    {
    }

    int read(void* ptr, size_t size, size_t count) override
    {
        const size_t wanted = count != 0 && size > SIZE_MAX / count ? SIZE_MAX : size * count;
        return have(wanted) ? LibRaw_buffer_datastream::read(ptr, size, count) : 0;
    }
    int get_char() override { return have(1) ? LibRaw_buffer_datastream::get_char() : -1; }
    char* gets(char* s, int size) override
    {
        return have(size > 0 ? size_t(size) : 0) ? LibRaw_buffer_datastream::gets(s, size) : nullptr;
    }
    int scanf_one(const char* format, void* value) override
    {
        return have(SIZE_MAX) ? LibRaw_buffer_datastream::scanf_one(format, value) : 0;
    }
    int jpeg_src(void* jpegData) override
    {
        return have(SIZE_MAX) ? LibRaw_buffer_datastream::jpeg_src(jpegData) : -1;
    }
    void* make_jas_stream() override
    {
        return have(SIZE_MAX) ? LibRaw_buffer_datastream::make_jas_stream() : nullptr;
    }

private:
    // Whether the `count` bytes from the position (as many as there are)
    // are in memory, fetching the missing blocks in runs of at most a part.
    bool have(size_t count)
    {
        const INT64 position = tell();
        if (position < 0 || uint64_t(position) >= m_size || count == 0)
            return true;
        const size_t from = size_t(position);
        const size_t end = count > m_size - from ? m_size : from + count;
        size_t block = from / kBlock;
        const size_t last = (end - 1) / kBlock;
        while (block <= last) {
            if (m_have[block]) {
                ++block;
                continue;
            }
            size_t run = block;
            while (run + 1 <= last && run + 1 < block + kBlocksAPart && !m_have[run + 1])
                ++run;
            const size_t offset = block * kBlock;
            const size_t length = std::min(m_size, (run + 1) * kBlock) - offset;
            if (!m_fetch(offset, length))
                return false;
            for (size_t i = block; i <= run; ++i)
                m_have[i] = true;
            block = run + 1;
        }
        return true;
    }

    size_t m_size;
    std::vector<bool> m_have;
    RawDecoder::Fetch m_fetch;
};

LibRaw_buffer_datastream* streamOf(void* stream)
{
    return static_cast<LibRaw_buffer_datastream*>(stream);
}

// LibRaw's processed image as pixels: a JPEG is decoded, a bitmap converted.
bool fromProcessed(const libraw_processed_image_t& image, int64_t cap, const PixelAllocator& allocate)
{
    if (image.type == LIBRAW_IMAGE_JPEG)
        return decodeJpeg(image.data, image.data_size, cap, allocate);
    if (image.type != LIBRAW_IMAGE_BITMAP)
        return false;
    if (!isRawBitmapUsable(image.width, image.height, image.colors, image.bits, image.data, int64_t(image.data_size))
        || (cap >= 0 && int64_t(image.width) * image.height * 4 > cap))
        return false;
    uint32_t* out = allocate(image.width, image.height);
    if (!out)
        return false;
    convertRawBitmap(image.width, image.height, image.colors, image.bits, image.data, out);
    return true;
}

} // namespace

RawDecoder::RawDecoder(int64_t capBytes)
    : m_cap(capBytes)
{
}

RawDecoder::~RawDecoder()
{
    // The processor reads the stream: it goes first.
    m_processor.reset();
    delete streamOf(m_stream);
}

bool RawDecoder::withinCap(int64_t bytes) const
{
    return bytes >= 0 && (m_cap < 0 || bytes <= m_cap);
}

bool RawDecoder::open(void* data, size_t size, RawInfo* info, Fetch fetch)
{
    if (m_processor || !data || size == 0 || !withinCap(int64_t(size)))
        return false;
    try {
        if (fetch)
            m_stream = static_cast<LibRaw_buffer_datastream*>(new FetchingStream(data, size, std::move(fetch)));
        else
            m_stream = new LibRaw_buffer_datastream(data, size);
        m_processor.reset(new LibRaw(LIBRAW_OPTIONS_NONE));
    } catch (const std::bad_alloc&) {
        return false;
    }
    configure(*m_processor, m_cap);
    if (m_processor->open_datastream(streamOf(m_stream)) != LIBRAW_SUCCESS)
        return false;
    const libraw_image_sizes_t& sizes = m_processor->imgdata.sizes;
    const libraw_thumbnail_t& thumb = m_processor->imgdata.thumbnail;
    info->width = sizes.width;
    info->height = sizes.height;
    info->flip = sizes.flip;
    info->previewWidth = thumb.twidth;
    info->previewHeight = thumb.theight;
    return true;
}

bool RawDecoder::picture(bool preview, const PixelAllocator& allocate)
{
    if (!m_processor)
        return false;
    int error = LIBRAW_SUCCESS;
    ProcessedImage image;
    if (preview) {
        const libraw_thumbnail_t& thumb = m_processor->imgdata.thumbnail;
        // The preview's bytes, and its pixels as a bitmap, must fit the limit.
        if (!withinCap(int64_t(thumb.tlength)) || !withinCap(int64_t(thumb.twidth) * thumb.theight * 4))
            return false;
        if (m_processor->unpack_thumb() != LIBRAW_SUCCESS)
            return false;
        image.reset(m_processor->dcraw_make_mem_thumb(&error));
    } else {
        const libraw_image_sizes_t& sizes = m_processor->imgdata.sizes;
        // LibRaw holds four 16-bit samples a pixel while it develops, then
        // hands out three 8-bit ones; the raw buffer itself is under its
        // own memory limit.
        const int64_t pixels =
            std::max(int64_t(sizes.width) * sizes.height, int64_t(sizes.raw_width) * sizes.raw_height);
        if (pixels <= 0 || !withinCap(pixels * 8))
            return false;
        if (m_processor->unpack() != LIBRAW_SUCCESS || m_processor->dcraw_process() != LIBRAW_SUCCESS)
            return false;
        image.reset(m_processor->dcraw_make_mem_image(&error));
    }
    if (error != LIBRAW_SUCCESS || !image)
        return false;
    return fromProcessed(*image, m_cap, allocate);
}

InProcessRawSource::InProcessRawSource(int64_t capBytes)
    : m_decoder(capBytes)
{
}

bool InProcessRawSource::open(size_t size, PartReader read, RawInfo* info)
{
    if (m_bytes || size == 0 || !read)
        return false;
    try {
        m_bytes.reset(new char[size]);
    } catch (const std::bad_alloc&) {
        return false;
    }
    return read(0, size, m_bytes.get()) && m_decoder.open(m_bytes.get(), size, info);
}

bool InProcessRawSource::picture(bool preview, const PixelAllocator& allocate)
{
    return m_decoder.picture(preview, allocate);
}
