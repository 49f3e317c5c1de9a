#pragma once

#include "RawSource.h"

#include <QString>

#include <sys/types.h>

#include <chrono>

// The reader's side of the camera raw helper (RawHelperProtocol.h): the
// file's bytes go to a sealed memory file, the helper is started on it
// with an empty environment, its socket and that file as its only open
// descriptors, an address-space limit of the allocation limit plus the
// file and room for its code, and a CPU-time limit. Every answer is waited
// for with a wall-time limit and every length in it is checked against the
// cap before anything is allocated for it. A helper that crashes, hits a
// limit, runs out of time or answers out of turn is killed and the read
// fails. The helper is killed when the client is destroyed.
//
// Where the helper is: $TARVELO_RAWHELPER when set (the tests' build
// tree), else beside the program. Two test switches, passed on to the
// helper: TARVELO_RAWHELPER_FAULT (a fault of RawHelperProtocol.h) and
// TARVELO_RAWHELPER_SECONDS (the CPU-time limit; the wall-time limit
// follows it).
class RawHelperClient : public RawSource
{
public:
    explicit RawHelperClient(qint64 capBytes);
    ~RawHelperClient() override;
    RawHelperClient(const RawHelperClient&) = delete;
    RawHelperClient& operator=(const RawHelperClient&) = delete;

    char* reserve(size_t size) override;
    bool open(RawInfo* info) override;
    bool picture(bool preview, const PixelAllocator& allocate) override;

    static QString helperPath();
    static constexpr int kCpuSeconds = 20;

private:
    using Clock = std::chrono::steady_clock;

    bool start();
    void stop();
    bool receive(void* data, size_t size, Clock::time_point deadline);
    bool receiveHeader(uint32_t* kind, uint64_t* length, Clock::time_point deadline);
    Clock::time_point deadline() const;

    qint64 m_cap;
    int m_content = -1;
    void* m_mapping = nullptr;
    size_t m_size = 0;
    int m_socket = -1;
    pid_t m_pid = -1;
    int m_cpuSeconds = kCpuSeconds;
};
