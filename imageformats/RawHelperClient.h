#pragma once

#include "HelperChild.h"
#include "RawSource.h"

#include <QString>

#include <sys/types.h>

#include <chrono>
#include <memory>

// The reader's side of the camera raw helper (RawHelperProtocol.h): the
// helper's fork server, started once with an empty environment, makes a
// fresh process for each file, a child of this one, whose socket is its
// only open descriptor beside stderr, under a CPU-time limit and an
// address-space limit that follows what it is allowed to hold; the parts
// of the file the helper asks for go over the socket, one at a time, each
// let go once sent. Every answer is waited for with a wall-time limit and
// every length in it is checked against the plan and the cap before
// anything is allocated for it. A helper that crashes, hits a limit, runs
// out of time or answers out of turn is killed and the read fails, with
// one warning that names the cause (the signal, the CPU-time limit, the
// wall-time limit, the refused size). The helper is killed when the
// client is destroyed.
//
// What the helper holds and what this process holds of its pictures come
// out of the one decode budget (DecodeBudget), so that however many files
// are read at once, the helpers and the program together stay within it:
// before the child starts, the reservation of an open file (LibRaw's
// processor, the file, a part in flight), its address space limited to
// that with the hard limit at the most a picture may take; before each
// picture, the reservation of its plan (RawPeak.h), taken in place of the
// open one by giving that back first and then waiting for the new one (a
// thread that waited while it held could stall the others: the budget
// serves in turn), and the child's limit, soft and hard, set to it. The
// reservation is given back once the child is reaped.
//
// Where the helper is: $TARVELO_RAWHELPER when set (the tests' build
// tree), else beside the program. Test switches: TARVELO_RAWHELPER_FAULT
// (a fault of RawHelperProtocol.h, passed on to the helper),
// TARVELO_RAWHELPER_SECONDS (the CPU-time limit; the wall-time limit
// follows it) and TARVELO_RAWHELPER_WAIT_SECONDS (the wall-time limit of
// each answer alone).
class RawHelperClient : public RawSource
{
public:
    explicit RawHelperClient(qint64 capBytes);
    ~RawHelperClient() override;
    RawHelperClient(const RawHelperClient&) = delete;
    RawHelperClient& operator=(const RawHelperClient&) = delete;

    bool open(size_t size, PartReader read, RawInfo* info) override;
    bool picture(const RawRequest& request, const PixelAllocator& allocate) override;

    static QString helperPath();
    static constexpr int kCpuSeconds = 20;
    // Helpers started by this process so far, one a file (for the tests).
    static int startCount();
    // The fork server's pid, -1 while there is none (for the tests: it is
    // a child of this process too, and lives on between reads).
    static qint64 serverPid();

private:
    using Clock = Helpers::Clock;
    using End = Helpers::HelperChild::End;

    bool start();
    // Ends the helper; a failed read is logged, once, with its cause. The
    // reservation goes back once it is reaped.
    void stop(End end = End::Done);
    // Holds `bytes` of the decode budget in place of what it holds now:
    // less is given back at once; more is waited for holding nothing.
    void reserve(qint64 bytes);
    // Serves one Fetch: the part read, sent, and let go.
    bool servePart(Clock::time_point deadline);
    // The header of the next answer, serving the helper's requests for
    // parts of the file before it.
    bool receiveAnswer(uint32_t* kind, uint64_t* length, Clock::time_point deadline);
    // Why the last send or receive failed.
    End failure() const;
    Clock::time_point deadline() const;

    qint64 m_cap;
    PartReader m_read; // the file's parts, while the helper may ask for them
    size_t m_size = 0;
    RawInfo m_info;
    qint64 m_reserved = 0; // of the decode budget
    Helpers::HelperChild m_child;
    int m_cpuSeconds = kCpuSeconds;
    int m_waitSeconds = 0;
    bool m_partRefused = false;
    QString m_refused; // the size the helper announced, when refused
};
