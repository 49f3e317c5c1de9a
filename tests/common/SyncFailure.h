#pragma once

#include "DiskSync.h"

#include <atomic>
#include <cerrno>

namespace TestSupport {

// While alive, the disk reports EIO for the store's syncs of the kinds
// given (a bit per DiskSyncCall; all of them by default), as a failing
// disk or a lost write-back does. Counts the syncs it refused.
class ScopedSyncFailure
{
public:
    static constexpr unsigned bit(DiskSyncCall call) { return 1u << unsigned(call); }
    static constexpr unsigned kAll = ~0u;

    explicit ScopedSyncFailure(unsigned failing = kAll)
    {
        mask().store(failing);
        refused().store(0);
        setDiskSyncForTest(&sync);
    }
    ~ScopedSyncFailure() { setDiskSyncForTest(nullptr); }
    ScopedSyncFailure(const ScopedSyncFailure&) = delete;
    ScopedSyncFailure& operator=(const ScopedSyncFailure&) = delete;

    int refusedSyncs() const { return refused().load(); }

private:
    static std::atomic<unsigned>& mask()
    {
        static std::atomic<unsigned> value{0};
        return value;
    }
    static std::atomic<int>& refused()
    {
        static std::atomic<int> value{0};
        return value;
    }
    static int sync(int fd, DiskSyncCall call)
    {
        if (mask().load() & bit(call)) {
            ++refused();
            errno = EIO;
            return -1;
        }
        return systemDiskSync(fd, call);
    }
};

} // namespace TestSupport
