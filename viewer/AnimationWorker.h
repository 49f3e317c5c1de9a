#pragma once

#include <QImage>

#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

class QMovieProxy;
class QThread;

// Decodes the frames of one animation on a thread of its own, so that no
// decode and no seek holds up the window: the GUI thread asks for a frame
// and gets one image back, which it only has to wrap in a pixmap. A newer
// request overtakes an older one between two frames, so seeks coalesce.
class AnimationWorker
{
public:
    struct Frame {
        quint64 request = 0; // the request it answers
        int number = 0;      // the frame the source stands on
        QImage image;        // null: that frame has no picture
        int delay = 100;     // milliseconds before the next frame
        bool reached = true; // false: the source could not get there
    };
    using Deliver = std::function<void(const Frame&)>;

    // Takes the movie, which is used on the worker's thread from then on
    // (and deleted there). `deliver` runs queued on `receiver`'s thread
    // until the worker is retired, which must happen before the receiver
    // goes.
    AnimationWorker(std::unique_ptr<QMovieProxy> movie, double pixelRatio, QObject* receiver, Deliver deliver);
    // Retires and waits for the thread.
    ~AnimationWorker();
    AnimationWorker(const AnimationWorker&) = delete;
    AnimationWorker& operator=(const AnimationWorker&) = delete;

    // Go to `frame`: the next one by a step, frame 0 or a frame the source
    // can reach by itself by a jump, any other from frame 0 (or from where
    // the source stands) step by step.
    void request(quint64 id, int frame);
    // Drops the request pending or under way; its frame is not delivered.
    void cancel();
    // Lets the worker's thread release a frame the view no longer shows:
    // giving back the pages of a large one takes long enough to be felt.
    void discard(QImage image);
    // Nothing is delivered once this returns; the thread ends after the
    // frame it is decoding and deletes the movie. Does not wait.
    void retire();
    bool isFinished() const;

private:
    struct Job {
        quint64 id = 0;
        int frame = 0;
    };

    void run();
    Frame serve(const Job& job);
    bool overtaken();

    std::unique_ptr<QMovieProxy> m_movie;
    double m_pixelRatio = 1.0;
    Deliver m_deliver;
    QThread* m_thread = nullptr;

    std::mutex m_mutex;
    std::condition_variable m_wake;
    QObject* m_receiver = nullptr; // null once retired
    bool m_stop = false;
    bool m_hasJob = false;
    Job m_job;
    quint64 m_serving = 0; // the job under way, 0 when none
    std::vector<QImage> m_discarded;
};
