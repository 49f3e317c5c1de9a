#pragma once

// What the program's readers of libjpeg (the decode estimate, the baseline
// transcode and the camera raw helper's preview decode) share: its errors
// turned into a jump back to the caller, and what it allocates for a
// picture's coefficients. Free of Qt, for the helper.
#include <algorithm>
#include <csetjmp>
#include <cstdio>

#include <jpeglib.h>

namespace JpegLib {

// libjpeg's error manager, with the place its errors jump back to. Warnings
// are counted by libjpeg (manager.num_warnings), never printed.
struct Errors {
    jpeg_error_mgr manager;
    std::jmp_buf jump;
};

[[noreturn]] inline void jumpBack(j_common_ptr info)
{
    std::longjmp(reinterpret_cast<Errors*>(info->err)->jump, 1);
}

inline void quiet(j_common_ptr) {}

// Sets up `errors` for a decompressor or compressor (`err` of either);
// the caller then calls setjmp(errors.jump).
inline jpeg_error_mgr* install(Errors& errors)
{
    jpeg_error_mgr* manager = jpeg_std_error(&errors.manager);
    manager->error_exit = jumpBack;
    manager->output_message = quiet;
    return manager;
}

// What libjpeg allocates for every coefficient of the picture (a multi-scan
// decode, or jpeg_read_coefficients): each component's blocks, rows and
// columns rounded up to whole MCUs, 64 coefficients of two bytes.
inline double coefficientBytes(const jpeg_decompress_struct& info)
{
    double bytes = 0;
    for (int c = 0; c < info.num_components; ++c) {
        const jpeg_component_info& comp = info.comp_info[c];
        const long long h = std::max(1, comp.h_samp_factor);
        const long long v = std::max(1, comp.v_samp_factor);
        const long long across = (static_cast<long long>(comp.width_in_blocks) + h - 1) / h * h;
        const long long down = (static_cast<long long>(comp.height_in_blocks) + v - 1) / v * v;
        bytes += double(across) * double(down) * DCTSIZE2 * double(sizeof(JCOEF));
    }
    return bytes;
}

// The most the coefficients of a JPEG of `fileBytes` take once written
// again as one baseline scan in the standard tables: twice the file, and a
// byte a block for the end-of-block codes that a progressive file's runs of
// empty blocks spare. A photo's stream takes 1.1 to 1.2 times its
// progressive file, drawings and flat pictures up to 1.5 times, a nearly
// empty one a fraction of a byte a block; only hostile coefficients (every
// value large, each coded in one bit by the file's own tables) take more.
inline double baselineStreamBytes(const jpeg_decompress_struct& info, double fileBytes)
{
    return 2 * fileBytes + coefficientBytes(info) / (DCTSIZE2 * double(sizeof(JCOEF)));
}

} // namespace JpegLib
