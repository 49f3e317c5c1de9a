/*
 * Runs one libpng read over the bytes a PngByteSource supplies. decodePngStream creates the read
 * and info structs and frees them afterwards, whatever the outcome. decodeWith sets the longjmp
 * target, the read callback and the pixel transforms, then reads the rows. An error that libpng
 * raises, including one the callback raises when the source refuses bytes, jumps back to
 * decodeWith's setjmp, which returns false.
 */
#include "PngFrameDecoder.h"

#include <QtGlobal>

#include <csetjmp>
#include <png.h>

namespace {

void readData(png_structp png, png_bytep data, size_t length)
{
    const PngByteSource* source = static_cast<const PngByteSource*>(png_get_io_ptr(png));
    // png_error does not return. It jumps to decodeWith's setjmp, so nothing here may need a
    // destructor.
    if (!source->read(source->context, data, length))
        png_error(png, "truncated or damaged frame data");
}

// Everything between setjmp and the last libpng call: plain values only.
bool decodeWith(png_structp png, png_infop info, const PngByteSource& source, uint32_t width, uint32_t height,
                unsigned char* out, size_t stride)
{
    // A nonzero value means libpng raised an error later in this function. The structs are freed
    // by decodePngStream.
    if (setjmp(png_jmpbuf(png)))
        return false;
    png_set_read_fn(png, const_cast<PngByteSource*>(&source), readData);
    // The chunk layer has checked every CRC already; the synthetic IDAT
    // chunks carry none.
    png_set_crc_action(png, PNG_CRC_QUIET_USE, PNG_CRC_QUIET_USE);
    png_read_info(png, info);
    // The header must match the size the caller allocated for; otherwise the rows written below
    // could overrun out.
    if (png_get_image_width(png, info) != width || png_get_image_height(png, info) != height)
        return false;
    // Palette, grey and tRNS transparency become 8-bit RGB, with an alpha channel where
    // transparency exists.
    png_set_expand(png);
    png_set_strip_16(png);
    png_set_gray_to_rgb(png);
#if Q_BYTE_ORDER == Q_LITTLE_ENDIAN
    // Qt's ARGB32 is stored as B, G, R, A on little-endian machines. An opaque filler after the
    // colour plus BGR order produces exactly that.
    png_set_add_alpha(png, 0xff, PNG_FILLER_AFTER);
    png_set_bgr(png);
#else
    // On big-endian machines the order is A, R, G, B. The filler goes first, and swap_alpha moves
    // an existing alpha channel to the front too.
    png_set_add_alpha(png, 0xff, PNG_FILLER_BEFORE);
    png_set_swap_alpha(png);
#endif
    // An interlaced image needs several passes over every row, each one filling in more pixels;
    // otherwise there is a single pass.
    const int passes = png_set_interlace_handling(png);
    png_read_update_info(png, info);
    // Each row must come out as exactly width × 4 bytes before anything is written; a width of 10
    // gives 40 bytes.
    if (png_get_channels(png, info) != 4 || png_get_bit_depth(png, info) != 8
        || png_get_rowbytes(png, info) != size_t(width) * 4)
        return false;
    for (int pass = 0; pass < passes; ++pass) {
        for (uint32_t y = 0; y < height; ++y)
            png_read_row(png, out + size_t(y) * stride, nullptr);
    }
    // Reads the chunks after the image data, so damage there still counts as a failure.
    png_read_end(png, nullptr);
    return true;
}

} // namespace

bool decodePngStream(const PngByteSource& source, uint32_t width, uint32_t height, unsigned char* out, size_t stride)
{
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (!png) {
        qCritical("failed to create png struct");
        return false;
    }
    png_infop info = png_create_info_struct(png);
    if (!info) {
        qCritical("failed to create info struct");
        png_destroy_read_struct(&png, nullptr, nullptr);
        return false;
    }
    const bool ok = decodeWith(png, info, source, width, height, out, stride);
    png_destroy_read_struct(&png, &info, nullptr);
    return ok;
}
