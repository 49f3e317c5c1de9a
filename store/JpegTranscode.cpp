#include "JpegTranscode.h"

#include "JpegLib.h"

#include <QList>

#include <algorithm>
#include <cstring>
#include <memory>
#include <new>
#include <utility>

#include <jerror.h>

namespace {

// The stream written into chunks of its own, so that it grows without
// being copied while the coefficients are still held; the chunks together
// never take more than `room`.
struct Chunks {
    jpeg_destination_mgr manager; // first: libjpeg sees only this
    QList<QByteArray> list;
    double room = 0;
    qsizetype taken = 0; // by the chunks allocated
    static constexpr qsizetype kSize = qsizetype(1) << 20;

    bool add()
    {
        const qsizetype size = qsizetype(std::min(double(kSize), room - double(taken)));
        if (size < 1)
            return false;
        try {
            list.append(QByteArray(size, Qt::Uninitialized));
        } catch (const std::bad_alloc&) {
            return false;
        }
        taken += size;
        manager.next_output_byte = reinterpret_cast<JOCTET*>(list.last().data());
        manager.free_in_buffer = size_t(size);
        return true;
    }
};

Chunks* chunksOf(j_compress_ptr info)
{
    return reinterpret_cast<Chunks*>(info->dest);
}

void startChunks(j_compress_ptr info)
{
    if (!chunksOf(info)->add())
        ERREXIT(info, JERR_OUT_OF_MEMORY);
}

// libjpeg's contract: the whole buffer is full, whatever free_in_buffer says.
boolean nextChunk(j_compress_ptr info)
{
    if (!chunksOf(info)->add())
        ERREXIT(info, JERR_OUT_OF_MEMORY);
    return TRUE;
}

void endChunks(j_compress_ptr info)
{
    Chunks* chunks = chunksOf(info);
    chunks->list.last().truncate(chunks->list.last().size() - qsizetype(chunks->manager.free_in_buffer));
}

// Whether every coefficient fits the baseline's standard tables, as those
// of a real 8-bit picture do (DC within 11 bits, so that each difference
// has a code too; AC within 10). A hostile file's may be anything, and the
// encoder would write those out without a code that reads back.
bool codable(jpeg_decompress_struct& info, jvirt_barray_ptr* coefficients)
{
    for (int c = 0; c < info.num_components; ++c) {
        const jpeg_component_info& comp = info.comp_info[c];
        for (JDIMENSION row = 0; row < comp.height_in_blocks; ++row) {
            const JBLOCKARRAY rows = (*info.mem->access_virt_barray)(reinterpret_cast<j_common_ptr>(&info),
                                                                     coefficients[c], row, 1, FALSE);
            int bad = 0;
            for (JDIMENSION column = 0; column < comp.width_in_blocks; ++column) {
                const JCOEF* block = rows[0][column];
                bad |= unsigned(block[0] + 1024) > 2047u;
                for (int k = 1; k < DCTSIZE2; ++k)
                    bad |= unsigned(block[k] + 1023) > 2046u;
            }
            if (bad)
                return false;
        }
    }
    return true;
}

// A JFIF or Adobe marker, which the encoder writes itself from the colour
// space: not copied, so that the new file does not hold two.
bool writtenByEncoder(const jpeg_marker_struct& marker, const jpeg_compress_struct& out)
{
    const auto startsWith = [&marker](const char* tag, unsigned length) {
        return marker.data_length >= length && std::memcmp(marker.data, tag, length) == 0;
    };
    if (marker.marker == JPEG_APP0 && out.write_JFIF_header && startsWith("JFIF", 5))
        return true;
    return marker.marker == JPEG_APP0 + 14 && out.write_Adobe_marker && startsWith("Adobe", 5);
}

// Everything the jump back from libjpeg's errors touches, in one place that
// outlives it.
struct Transcode {
    jpeg_decompress_struct in;
    jpeg_compress_struct out;
    // Warnings are counted too: a file cut short or damaged gives one.
    JpegLib::Errors failure;
    Chunks chunks;
    bool inMade = false;
    bool outMade = false;

    ~Transcode()
    {
        if (outMade)
            jpeg_destroy_compress(&out);
        if (inMade)
            jpeg_destroy_decompress(&in);
    }
};

// Writes the transcode's stream; false when it failed anywhere.
bool run(Transcode& t, const QByteArray& jpeg, qint64 capBytes)
{
    t.in.err = JpegLib::install(t.failure);
    if (setjmp(t.failure.jump))
        return false;
    jpeg_create_decompress(&t.in);
    t.inMade = true;
    jpeg_mem_src(&t.in, reinterpret_cast<const unsigned char*>(jpeg.constData()), static_cast<unsigned long>(jpeg.size()));
    jpeg_save_markers(&t.in, JPEG_COM, 0xffff);
    for (int m = 0; m < 16; ++m)
        jpeg_save_markers(&t.in, JPEG_APP0 + m, 0xffff);
    if (jpeg_read_header(&t.in, TRUE) != JPEG_HEADER_OK)
        return false;
    // Grey, colour or CMYK: what the image reader decodes; checked against
    // the cap before a coefficient is allocated. The stream may take what
    // no real picture's coefficients pass, and what the cap leaves beside
    // them; joined, it is held twice.
    const int components = t.in.num_components;
    const double coefficientBytes = JpegLib::coefficientBytes(t.in);
    if ((components != 1 && components != 3 && components != 4)
        || (capBytes > 0 && coefficientBytes > double(capBytes)))
        return false;
    t.chunks.room = JpegLib::baselineStreamBytes(t.in, double(jpeg.size()));
    if (capBytes > 0)
        t.chunks.room = std::min({t.chunks.room, double(capBytes) - coefficientBytes, double(capBytes) / 2});
    jvirt_barray_ptr* coefficients = jpeg_read_coefficients(&t.in);
    if (!coefficients || t.failure.manager.num_warnings > 0 || !codable(t.in, coefficients))
        return false;

    t.out.err = &t.failure.manager;
    jpeg_create_compress(&t.out);
    t.outMade = true;
    t.chunks.manager.init_destination = startChunks;
    t.chunks.manager.empty_output_buffer = nextChunk;
    t.chunks.manager.term_destination = endChunks;
    t.out.dest = &t.chunks.manager;
    // The picture's own quantisation, sampling and colour space, over the
    // defaults: one interleaved scan, coded with the standard tables.
    jpeg_copy_critical_parameters(&t.in, &t.out);
    jpeg_write_coefficients(&t.out, coefficients);
    for (jpeg_saved_marker_ptr marker = t.in.marker_list; marker; marker = marker->next) {
        if (!writtenByEncoder(*marker, t.out))
            jpeg_write_marker(&t.out, marker->marker, marker->data, marker->data_length);
    }
    jpeg_finish_compress(&t.out);
    // The rest of the file, past the last scan, read as the decoder would.
    jpeg_finish_decompress(&t.in);
    return t.failure.manager.num_warnings == 0;
}

} // namespace

namespace JpegTranscode {

QByteArray toBaseline(const QByteArray& jpeg, qint64 capBytes)
{
    QList<QByteArray> chunks;
    {
        auto t = std::make_unique<Transcode>();
        if (!run(*t, jpeg, capBytes))
            return QByteArray();
        chunks = std::move(t->chunks.list);
        // The coefficients go with it, before the stream is joined.
    }
    qsizetype total = 0;
    for (const QByteArray& chunk : std::as_const(chunks))
        total += chunk.size();
    QByteArray stream;
    try {
        stream.reserve(total);
    } catch (const std::bad_alloc&) {
        return QByteArray();
    }
    for (QByteArray& chunk : chunks) {
        stream.append(chunk);
        chunk = QByteArray();
    }
    return stream;
}

} // namespace JpegTranscode
