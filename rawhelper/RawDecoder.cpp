#include "RawDecoder.h"

#include "JpegLib.h"
#include "RawBitmap.h"
#include "RawPeak.h"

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

// Brings [offset, offset + length) of a JPEG's bytes into memory; null
// when they all are already.
using Bring = std::function<bool(size_t offset, size_t length)>;

// libjpeg's source over a JPEG's bytes, brought in a block at a time as
// libjpeg reaches them, so that reading a header brings only its blocks.
// Past the end, or where a block cannot be had, it reads an end marker, as
// libjpeg's own memory source does.
struct JpegSource {
    static constexpr size_t kChunk = size_t(1) << 20;

    jpeg_source_mgr manager;
    const unsigned char* data;
    size_t size;
    size_t given;
    const Bring* bring;

    static void start(j_decompress_ptr) {}
    static void end(j_decompress_ptr) {}

    static boolean fill(j_decompress_ptr info)
    {
        static const JOCTET endMarker[2] = {0xff, JPEG_EOI};
        JpegSource* source = reinterpret_cast<JpegSource*>(info->src);
        if (source->given < source->size) {
            const size_t length = source->bring && *source->bring ? std::min(source->size - source->given, kChunk)
                                                                  : source->size - source->given;
            if (!source->bring || !*source->bring || (*source->bring)(source->given, length)) {
                source->manager.next_input_byte = source->data + source->given;
                source->manager.bytes_in_buffer = length;
                source->given += length;
                return TRUE;
            }
            source->given = source->size;
        }
        source->manager.next_input_byte = endMarker;
        source->manager.bytes_in_buffer = 2;
        return TRUE;
    }

    static void skip(j_decompress_ptr info, long count)
    {
        JpegSource* source = reinterpret_cast<JpegSource*>(info->src);
        if (count <= 0)
            return;
        if (size_t(count) <= source->manager.bytes_in_buffer) {
            source->manager.next_input_byte += count;
            source->manager.bytes_in_buffer -= size_t(count);
            return;
        }
        const size_t beyond = size_t(count) - source->manager.bytes_in_buffer;
        source->manager.bytes_in_buffer = 0;
        source->given = beyond > source->size - source->given ? source->size : source->given + beyond;
    }

    JpegSource(j_decompress_ptr info, const unsigned char* bytes, size_t length, const Bring* bringer)
        : data(bytes)
        , size(length)
        , given(0)
        , bring(bringer)
    {
        manager.init_source = start;
        manager.fill_input_buffer = fill;
        manager.skip_input_data = skip;
        manager.resync_to_restart = jpeg_resync_to_restart;
        manager.term_source = end;
        manager.next_input_byte = nullptr;
        manager.bytes_in_buffer = 0;
        info->src = &manager;
    }
};

bool convertibleColours(const jpeg_decompress_struct& info)
{
    return info.jpeg_color_space == JCS_GRAYSCALE || info.jpeg_color_space == JCS_YCbCr
           || info.jpeg_color_space == JCS_RGB || info.jpeg_color_space == JCS_CMYK
           || info.jpeg_color_space == JCS_YCCK;
}

// What libjpeg keeps of the whole picture: a multi-scan file's coefficients.
int64_t keptCoefficients(jpeg_decompress_struct& info)
{
    return jpeg_has_multiple_scans(&info) ? int64_t(JpegLib::coefficientBytes(info)) : 0;
}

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

// What a JPEG's decode is to make: the plan's picture, with no more
// coefficients kept than `coefficients` allows, into memory from
// `allocate`.
struct JpegDecode {
    const RawPeak::Plan& plan;
    int64_t coefficients;
    int64_t cap;
    const PixelAllocator& allocate;
};

// A JPEG's header read (its blocks up to it brought in), its facts given
// to `facts` when asked for; then, with `decode`, the picture decoded at
// the plan's scale, no larger than its decoded size, averaged in its
// boxes. Sizes and coefficients are checked from the header, before
// decoding.
bool readJpeg(const unsigned char* data, size_t size, const Bring& bring, RawInfo* facts, const JpegDecode* decode)
{
    if (!data || size == 0)
        return false;
    jpeg_decompress_struct info;
    // Damaged-data notices would go to stderr: they are dropped.
    JpegLib::Errors error;
    info.err = JpegLib::install(error);
    // Nothing past this may need a destructor: libjpeg's errors jump back
    // here. The box average's row and sums come from libjpeg's own pool.
    if (setjmp(error.jump)) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    jpeg_create_decompress(&info);
    JpegSource source(&info, data, size, &bring);
    if (jpeg_read_header(&info, TRUE) != JPEG_HEADER_OK || !convertibleColours(info)
        || (decode && keptCoefficients(info) > decode->coefficients)) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    if (facts) {
        facts->jpegWidth = int32_t(std::min<JDIMENSION>(info.image_width, 65535 + 1));
        facts->jpegHeight = int32_t(std::min<JDIMENSION>(info.image_height, 65535 + 1));
        facts->jpegComponents = info.num_components;
        facts->jpegCoefficientBytes = keptCoefficients(info);
    }
    if (!decode) {
        jpeg_destroy_decompress(&info);
        return true;
    }
    const RawPeak::Plan& plan = decode->plan;
    if (decode->cap >= 0)
        info.mem->max_memory_to_use = long(decode->cap);
    const bool cmyk = info.jpeg_color_space == JCS_CMYK || info.jpeg_color_space == JCS_YCCK;
    info.out_color_space = cmyk ? JCS_CMYK : JCS_EXT_BGRA;
    info.scale_num = unsigned(plan.scaleEighths);
    info.scale_denom = 8;
    jpeg_calc_output_dimensions(&info);
    const int width = int(info.output_width), height = int(info.output_height);
    if (info.output_components != 4 || width <= 0 || height <= 0 || width > plan.decodedWidth
        || height > plan.decodedHeight) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    jpeg_start_decompress(&info);
    const bool boxes = plan.box > 1;
    uint32_t* const out = decode->allocate(RawPeak::boxed(width, plan.box), RawPeak::boxed(height, plan.box));
    if (!out) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    const j_common_ptr common = reinterpret_cast<j_common_ptr>(&info);
    uint32_t* const row =
        boxes ? static_cast<uint32_t*>((*info.mem->alloc_large)(common, JPOOL_IMAGE, size_t(width) * sizeof(uint32_t)))
              : nullptr;
    const size_t sumCount = BoxAverage::sumsFor(width, plan.box);
    uint64_t* const sums =
        boxes ? static_cast<uint64_t*>((*info.mem->alloc_large)(common, JPOOL_IMAGE, sumCount * sizeof(uint64_t)))
              : nullptr;
    if (sums)
        std::memset(sums, 0, sumCount * sizeof(uint64_t));
    BoxAverage average(width, height, plan.box, out, sums);
    while (info.output_scanline < info.output_height) {
        uint32_t* pixels = boxes ? row : out + size_t(info.output_scanline) * size_t(width);
        JSAMPROW samples = reinterpret_cast<JSAMPROW>(pixels);
        // Only a suspending source gives no row; this one never does.
        if (jpeg_read_scanlines(&info, &samples, 1) != 1) {
            jpeg_destroy_decompress(&info);
            return false;
        }
        if (cmyk)
            cmykRowToRgb(pixels, unsigned(width));
        if (boxes)
            average.addRow(pixels);
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    return true;
}

// A bitmap LibRaw made (a preview, a development) into pixels, no larger
// than the plan's decoded size, averaged in its boxes.
bool fromBitmap(const libraw_processed_image_t& image, const RawPeak::Plan& plan, const PixelAllocator& allocate)
{
    if (!isRawBitmapUsable(image.width, image.height, image.colors, image.bits, image.data, int64_t(image.data_size))
        || image.width > plan.decodedWidth || image.height > plan.decodedHeight)
        return false;
    uint32_t* out = allocate(RawPeak::boxed(image.width, plan.box), RawPeak::boxed(image.height, plan.box));
    if (!out)
        return false;
    if (plan.box <= 1) {
        convertRawBitmap(image.width, image.height, image.colors, image.bits, image.data, out);
        return true;
    }
    std::unique_ptr<uint32_t[]> row(new (std::nothrow) uint32_t[image.width]);
    std::unique_ptr<uint64_t[]> sums(new (std::nothrow) uint64_t[BoxAverage::sumsFor(image.width, plan.box)]());
    if (!row || !sums)
        return false;
    BoxAverage average(image.width, image.height, plan.box, out, sums.get());
    const size_t rowBytes = size_t(image.width) * size_t(image.colors) * size_t(image.bits / 8);
    for (int y = 0; y < image.height; ++y) {
        convertRawBitmapRow(image.width, image.colors, image.bits, image.data + size_t(y) * rowBytes, row.get());
        average.addRow(row.get());
    }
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
    static constexpr size_t kBlocksAPart = size_t(RawPeak::kPartBytes) / kBlock;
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

    // Whether the `count` bytes from `from` (as many as there are) are in
    // memory, fetching the missing blocks in runs of at most a part.
    bool bring(size_t from, size_t count)
    {
        if (from >= m_size || count == 0)
            return true;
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

private:
    bool have(size_t count)
    {
        const INT64 position = tell();
        return position < 0 || bring(size_t(position), count);
    }

    size_t m_size;
    std::vector<bool> m_have;
    RawDecoder::Fetch m_fetch;
};

LibRaw_buffer_datastream* streamOf(void* stream)
{
    return static_cast<LibRaw_buffer_datastream*>(stream);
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

bool RawDecoder::bring(size_t offset, size_t length)
{
    FetchingStream* fetching = dynamic_cast<FetchingStream*>(streamOf(m_stream));
    return !fetching || fetching->bring(offset, length);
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
    m_data = static_cast<unsigned char*>(data);
    m_size = size;
    configure(*m_processor, m_cap);
    if (m_processor->open_datastream(streamOf(m_stream)) != LIBRAW_SUCCESS)
        return false;
    const libraw_image_sizes_t& sizes = m_processor->imgdata.sizes;
    const libraw_thumbnail_t& thumb = m_processor->imgdata.thumbnail;
    RawInfo facts;
    facts.width = sizes.width;
    facts.height = sizes.height;
    facts.flip = sizes.flip;
    facts.previewWidth = thumb.twidth;
    facts.previewHeight = thumb.theight;
    facts.rawWidth = sizes.raw_width;
    facts.rawHeight = sizes.raw_height;
    // LibRaw keeps a pixel's four colours where no filter array gives one.
    facts.rawSiteBytes = m_processor->imgdata.idata.filters ? 2 : 8;
    facts.fujiRotated = m_processor->is_fuji_rotated() ? 1 : 0;
    facts.pixelAspect = sizes.pixel_aspect;
    readPreviewHeader(&facts);
    m_info = facts;
    *info = facts;
    return true;
}

// A JPEG preview that lies in the file as it is gets its header read; any
// other preview is left to LibRaw to unpack.
void RawDecoder::readPreviewHeader(RawInfo* info)
{
    const libraw_thumbnail_t& thumb = m_processor->imgdata.thumbnail;
    info->previewBytes = thumb.tlength;
    if (thumb.tlength == 0 && thumb.twidth == 0 && thumb.theight == 0)
        return;
    info->previewKind = LibRawPreview;
    if (!m_processor->is_jpeg_thumb())
        return;
    const INT64 offset = m_processor->get_internal_data_pointer()->internal_data.toffset;
    if (offset <= 0 || uint64_t(offset) >= m_size || thumb.tlength > m_size - size_t(offset))
        return;
    const Bring bringer = [this, offset](size_t at, size_t length) { return bring(size_t(offset) + at, length); };
    RawInfo facts = *info;
    if (!readJpeg(m_data + offset, thumb.tlength, bringer, &facts, nullptr))
        return;
    facts.previewKind = FilePreviewJpeg;
    *info = facts;
    m_previewOffset = size_t(offset);
}

bool RawDecoder::picture(const RawRequest& request, const PixelAllocator& allocate)
{
    if (!m_processor)
        return false;
    const RawPeak::Plan plan = RawPeak::plan(m_info, request);
    if (!plan.ok || !withinCap(plan.helperBytes))
        return false;
    int error = LIBRAW_SUCCESS;
    ProcessedImage image;
    if (request.preview) {
        if (m_info.previewKind == FilePreviewJpeg) {
            const size_t offset = m_previewOffset;
            const Bring bringer = [this, offset](size_t at, size_t length) { return bring(offset + at, length); };
            const JpegDecode decode{plan, m_info.jpegCoefficientBytes, m_cap, allocate};
            return readJpeg(m_data + offset, size_t(m_info.previewBytes), bringer, nullptr, &decode);
        }
        const libraw_thumbnail_t& thumb = m_processor->imgdata.thumbnail;
        // The preview's bytes, and its pixels as a bitmap, must fit the limit.
        if (!withinCap(int64_t(thumb.tlength)) || !withinCap(int64_t(thumb.twidth) * thumb.theight * 4))
            return false;
        if (m_processor->unpack_thumb() != LIBRAW_SUCCESS)
            return false;
        image.reset(m_processor->dcraw_make_mem_thumb(&error));
    } else {
        if (m_processor->unpack() != LIBRAW_SUCCESS || m_processor->dcraw_process() != LIBRAW_SUCCESS)
            return false;
        image.reset(m_processor->dcraw_make_mem_image(&error));
    }
    if (error != LIBRAW_SUCCESS || !image)
        return false;
    if (image->type == LIBRAW_IMAGE_JPEG) {
        // Of LibRaw's making: no larger than its record, so its
        // coefficients are within the plan's for any kind of JPEG.
        const JpegDecode decode{plan, plan.helperBytes, m_cap, allocate};
        return request.preview && readJpeg(image->data, image->data_size, Bring(), nullptr, &decode);
    }
    return image->type == LIBRAW_IMAGE_BITMAP && fromBitmap(*image, plan, allocate);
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

bool InProcessRawSource::picture(const RawRequest& request, const PixelAllocator& allocate)
{
    return m_decoder.picture(request, allocate);
}
