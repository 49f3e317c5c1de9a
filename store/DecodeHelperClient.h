#pragma once

#include "DecodeHelperProtocol.h"
#include "HelperChild.h"

#include <QByteArray>
#include <QList>
#include <QImage>
#include <QString>

#include <memory>

// The program's side of the decode helper (DecodeHelperProtocol.h): the
// helper's fork server, started once with an empty environment, makes a
// fresh process for each file, a child of this one, whose socket is its
// only open descriptor beside stderr. Before it starts, the child's
// reservation (what its decode holds at its peak and what the program keeps
// of the picture, and the file's bytes the child holds) is taken from
// DecodeBudget, waiting for room beside the decodes running; it is given
// back once the child has been reaped. The child runs under an
// address-space limit of that reservation and a fixed margin for its code,
// and a CPU-time limit; every answer is waited for with a wall-time limit,
// and every length and size in it is checked before anything is allocated
// for it. A child that crashes, passes a limit, runs out of time or answers
// out of form is killed, and the read fails with one warning that names the
// file and the cause.
//
// Where the helper is: $TARVELO_DECODEHELPER when set (the tests' build
// tree), else beside the program. Test switches: TARVELO_DECODEHELPER_FAULT
// (a fault of DecodeHelperProtocol.h, passed on to the helper),
// TARVELO_DECODEHELPER_SECONDS (the CPU-time limit; the wall-time limit
// follows it) and TARVELO_DECODEHELPER_WAIT_SECONDS (the wall-time limit of
// each answer alone).
class DecodeHelperClient
{
public:
    struct Request {
        DecodeHelperProtocol::Mode mode = DecodeHelperProtocol::Still;
        QByteArray format;      // a ListedFormats helper format
        int side = 0;           // Thumbnail
        bool baseline = false;  // Still: the baseline way of a multi-scan JPEG
        bool byDescriptor = false; // the file goes by sendDescriptor()
        qint64 fileSize = 0;
        // What the decode holds at its peak and the program keeps of it,
        // the file's bytes aside.
        qint64 reservation = 0;
        QString name; // the file, as the warning names it
    };

    DecodeHelperClient();
    ~DecodeHelperClient();
    DecodeHelperClient(const DecodeHelperClient&) = delete;
    DecodeHelperClient& operator=(const DecodeHelperClient&) = delete;

    // Takes the reservation and starts the child; false (told) when it
    // cannot be started.
    bool start(const Request& request);
    bool running() const { return m_child.running(); }

    // The file's bytes, exactly `fileSize` of them in all.
    bool send(const char* data, qint64 size);
    // A request with `byDescriptor`: the file as a read-only descriptor of
    // it (`fd` stays the caller's), which the child maps.
    bool sendDescriptor(int fd);

    // Animation: what the reader says of it, then a frame for each command.
    bool receiveOpened(DecodeHelperProtocol::OpenedBody* body);
    bool command(char command, int frame = 0);

    enum class Answer { Picture, Refused, Failed };
    // The next answer: a picture no larger than `bound` in either side (an
    // invalid bound: within the reservation), a refusal (the reader could
    // not decode the file; the child lives on), or a failure (told, and the
    // child ended).
    Answer receivePicture(QImage* image, int* transformation, int* delay, QSize bound = QSize());

    // Ends the child once its work is done.
    void stop();

    static QString helperPath();
    static constexpr int kCpuSeconds = 20;
    // Room for the helper's code, its libraries' tables and its threads'
    // stacks beside the decode it is allowed.
    static constexpr qint64 kCodeMargin = qint64(512) * 1024 * 1024;
    // Children started by this process so far (for the tests).
    static int startCount();
    // The first fork server's pid, which every request goes to while no
    // other waits; -1 while there is none (for the tests).
    static qint64 serverPid();
    // Every fork server's pid that is alive (for the tests).
    static QList<qint64> serverPids();

private:
    using End = Helpers::HelperChild::End;

    void fail(End end);
    Helpers::Clock::time_point deadline() const;

    Helpers::HelperChild m_child;
    std::shared_ptr<void> m_hold; // the reservation, until the child is reaped
    qint64 m_reservation = 0;
    qint64 m_unsent = 0;
    QString m_name;
    QString m_refused;
    int m_cpuSeconds = kCpuSeconds;
    int m_waitSeconds = 0;
};
