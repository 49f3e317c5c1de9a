/*
 * Keeps a running count of the heap the process holds through the address sanitizer's malloc and
 * free hooks, along with the highest count seen. A Span sets that highest count back to the
 * current one when it is made, and peak() reads how far above its start the heap rose. The hooks
 * are installed by the first call to counts(), so nothing is counted before then. require() weighs
 * a peak against an estimate, and builds without the sanitizer report zero and check nothing.
 */
#include "HeapPeak.h"

#include <atomic>
#include <cstddef>
#include <cstdio>
#include <cstdlib>

#if defined(__SANITIZE_ADDRESS__)
#define HEAP_PEAK_COUNTS 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define HEAP_PEAK_COUNTS 1
#endif
#endif

#if defined(HEAP_PEAK_COUNTS)
#if __has_include(<sanitizer/allocator_interface.h>)
#include <sanitizer/allocator_interface.h>
#else
// gcc's runtime has these without shipping the header that declares them.
extern "C" {
int __sanitizer_install_malloc_and_free_hooks(void (*malloc_hook)(const volatile void*, size_t),
                                              void (*free_hook)(const volatile void*));
size_t __sanitizer_get_allocated_size(const volatile void* p);
int __sanitizer_get_ownership(const volatile void* p);
}
#endif
#endif

namespace {

std::atomic<int64_t> g_held{0};
std::atomic<int64_t> g_peak{0};

#if defined(HEAP_PEAK_COUNTS)
void onMalloc(const volatile void*, size_t size)
{
    // fetch_add returns the count before the addition, so the size is added again to give the
    // count with this block.
    const int64_t held = g_held.fetch_add(int64_t(size), std::memory_order_relaxed) + int64_t(size);
    int64_t peak = g_peak.load(std::memory_order_relaxed);
    // A failed exchange reloads peak, so the loop ends once the stored peak is at least held, even
    // if another thread raised it meanwhile.
    while (held > peak && !g_peak.compare_exchange_weak(peak, held, std::memory_order_relaxed)) {
    }
}

// Called before the block goes, so its size can still be asked.
void onFree(const volatile void* block)
{
    // Only a block the sanitizer's allocator owns has a size to ask, and freeing null changes
    // nothing.
    if (block && __sanitizer_get_ownership(block))
        g_held.fetch_sub(int64_t(__sanitizer_get_allocated_size(block)), std::memory_order_relaxed);
}

bool installed()
{
    static const bool done = __sanitizer_install_malloc_and_free_hooks(onMalloc, onFree) != 0;
    return done;
}
#endif

} // namespace

namespace HeapPeak {

bool counts()
{
#if defined(HEAP_PEAK_COUNTS)
    return installed();
#else
    return false;
#endif
}

Span::Span()
{
    if (!counts())
        return;
    m_start = g_held.load(std::memory_order_relaxed);
    // The peak is shared, so making a new span restarts the peak of any span still alive.
    g_peak.store(m_start, std::memory_order_relaxed);
}

int64_t Span::peak() const
{
    if (!counts())
        return 0;
    return g_peak.load(std::memory_order_relaxed) - m_start;
}

void require(int64_t peak, int64_t estimate, const char* what)
{
    if (!counts() || double(peak) <= kFactor * double(estimate) + double(kSlackBytes))
        return;
    std::fprintf(stderr,
                 "%s: the decode held %lld bytes at its peak, past its estimate of %lld bytes (x %.2f and %lld "
                 "bytes)\n",
                 what, static_cast<long long>(peak), static_cast<long long>(estimate), kFactor,
                 static_cast<long long>(kSlackBytes));
    std::abort();
}

} // namespace HeapPeak
