#pragma once

#include "RawSource.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>

class LibRaw;

// LibRaw itself, over bytes in memory: opening with the reader's
// processing parameters, the embedded preview (a JPEG is decoded here too)
// and the development, each as 0xffRRGGBB pixels made as RawPeak::plan
// says: a JPEG at a scale of libjpeg's, and a picture far larger than the
// wanted size averaged down in boxes. Every size LibRaw or a JPEG header
// reports is checked against the plan and `capBytes` (-1: no cap; LibRaw
// gets it as its memory limit too) before anything is allocated for it.
//
// Only the helper process and the in-process fuzz target run this.
class RawDecoder
{
public:
    explicit RawDecoder(int64_t capBytes);
    ~RawDecoder();
    RawDecoder(const RawDecoder&) = delete;
    RawDecoder& operator=(const RawDecoder&) = delete;

    // Fills [offset, offset + length) of the bytes given to open(); false
    // when it cannot. Never asked for more than RawPeak::kPartBytes.
    using Fetch = std::function<bool(size_t offset, size_t length)>;

    // `data` must outlive the decoder. Opens once. With `fetch`, the bytes
    // are brought in by it as LibRaw first reads them, in whole blocks, so
    // that a preview needs only the few blocks it lies in. A JPEG preview
    // LibRaw finds in the file has its header read here (its blocks up to
    // the header brought in), for the facts its plan needs.
    bool open(void* data, size_t size, RawInfo* info, Fetch fetch = Fetch());
    bool picture(const RawRequest& request, const PixelAllocator& allocate);

private:
    bool withinCap(int64_t bytes) const;
    // Brings [offset, offset + length) of the file into memory.
    bool bring(size_t offset, size_t length);
    void readPreviewHeader(RawInfo* info);

    int64_t m_cap;
    std::unique_ptr<LibRaw> m_processor;
    void* m_stream = nullptr; // LibRaw_buffer_datastream, released after the processor
    unsigned char* m_data = nullptr;
    size_t m_size = 0;
    size_t m_previewOffset = 0; // a FilePreviewJpeg's bytes in the file
    RawInfo m_info;
};

// LibRaw leaves the rows a damaged file does not fill as malloc gave them,
// so its pixels would show whatever the heap held before. Called first
// thing, this makes every later allocation of the process start zeroed
// (glibc; an address-sanitized build needs max_malloc_fill_size and
// malloc_fill_byte=0 in its options instead), so such rows come out black
// and two runs over one file agree.
void zeroFillAllocations();

// The decoder in the caller's own process, for the fuzz target (so that
// the fuzzer steers by LibRaw's code) and for measuring the helper.
class InProcessRawSource : public RawSource
{
public:
    explicit InProcessRawSource(int64_t capBytes);
    bool open(size_t size, PartReader read, RawInfo* info) override;
    bool picture(const RawRequest& request, const PixelAllocator& allocate) override;

private:
    std::unique_ptr<char[]> m_bytes;
    RawDecoder m_decoder;
};
