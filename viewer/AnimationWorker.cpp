/*
 * Runs a thread that sleeps on a condition variable until a job arrives from request, images
 * arrive from discard, or retire sets the stop flag. There is one job slot, so a newer request
 * replaces one not yet started. The thread takes the job, records it in m_serving, and decodes
 * without the lock. It posts the frame to the receiver only if no newer job, cancel or retire came
 * in meanwhile. Because cancel and retire change m_serving or m_receiver under the same mutex,
 * that final check is decisive.
 */
#include "AnimationWorker.h"

#include "QMovieProxy.h"

#include <QMetaObject>
#include <QThread>

AnimationWorker::AnimationWorker(std::unique_ptr<QMovieProxy> movie, double pixelRatio, QObject* receiver,
                                 Deliver deliver)
    : m_movie(std::move(movie))
    , m_pixelRatio(pixelRatio)
    , m_deliver(std::move(deliver))
    , m_receiver(receiver)
{
    // The movie is moved to the thread before it starts, so its objects live on the thread that
    // uses them.
    m_thread = QThread::create([this] { run(); });
    m_thread->setObjectName(QStringLiteral("animation"));
    m_movie->moveToThread(m_thread);
    m_thread->start(QThread::LowPriority);
}

AnimationWorker::~AnimationWorker()
{
    retire();
    // The destructor blocks until the frame being decoded is done and run has returned.
    m_thread->wait();
    delete m_thread;
}

void AnimationWorker::request(quint64 id, int frame)
{
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        m_job = Job{id, frame};
        m_hasJob = true;
    }
    m_wake.notify_one();
}

void AnimationWorker::cancel()
{
    const std::lock_guard<std::mutex> lock(m_mutex);
    m_hasJob = false;
    // Clearing m_serving fails the delivery check in run and makes overtaken() true, which stops
    // any stepping under way.
    m_serving = 0;
}

void AnimationWorker::discard(QImage image)
{
    if (image.isNull())
        return;
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        m_discarded.push_back(std::move(image));
    }
    m_wake.notify_one();
}

void AnimationWorker::retire()
{
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        m_receiver = nullptr;
        m_stop = true;
        m_hasJob = false;
    }
    m_wake.notify_one();
}

bool AnimationWorker::isFinished() const
{
    return m_thread->isFinished();
}

bool AnimationWorker::overtaken()
{
    const std::lock_guard<std::mutex> lock(m_mutex);
    return m_stop || m_hasJob || m_serving == 0;
}

void AnimationWorker::run()
{
    std::unique_lock<std::mutex> lock(m_mutex);
    for (;;) {
        m_wake.wait(lock, [this] { return m_stop || m_hasJob || !m_discarded.empty(); });
        // Images are freed outside the lock, so a GUI thread calling request or discard is not
        // held up while large pages are released.
        if (!m_discarded.empty()) {
            std::vector<QImage> released;
            released.swap(m_discarded);
            lock.unlock();
            released.clear();
            lock.lock();
        }
        // Discards are released on every wake, including the one caused by stop.
        if (m_stop)
            break;
        if (!m_hasJob)
            continue;
        const Job job = m_job;
        m_hasJob = false;
        m_serving = job.id;
        lock.unlock();
        Frame frame = serve(job);
        lock.lock();
        // A frame overtaken by a newer request, or cancelled, is dropped.
        if (m_serving == job.id && !m_hasJob && m_receiver) {
            // The deliver function and the frame are captured by value, and the call is queued to
            // run on the receiver's thread.
            QMetaObject::invokeMethod(
                m_receiver, [deliver = m_deliver, frame = std::move(frame)] { deliver(frame); },
                Qt::QueuedConnection);
        }
        m_serving = 0;
    }
    std::vector<QImage> released;
    released.swap(m_discarded);
    lock.unlock();
    released.clear();
    // Its objects belong to this thread.
    m_movie.reset();
}

AnimationWorker::Frame AnimationWorker::serve(const Job& job)
{
    QMovieProxy& movie = *m_movie;
    const int count = movie.frameCount();
    const int current = movie.currentFrameNumber();
    bool reached = true;
    // The next frame takes a single step; reached is false only when that step fails.
    if (job.frame == current + 1) {
        reached = movie.jumpToNextFrame();
    } else if (job.frame != current && !movie.jumpToFrame(job.frame)) {
        // Step there from where the source stands, or from frame 0 when the
        // frame is behind it; a source that never reports the frame does not
        // keep us stepping, and a newer request stops the steps.
        const bool started = job.frame > current || movie.jumpToFrame(0);
        // At most count steps are taken, so a count of 0 takes none. In this path reached stays
        // true even if the target was not reached; frame.number tells where the source actually
        // stands.
        for (int steps = 0; started && movie.currentFrameNumber() != job.frame && steps < count && !overtaken();
             ++steps) {
            if (!movie.jumpToNextFrame())
                break;
        }
    }
    Frame frame;
    frame.request = job.id;
    frame.reached = reached;
    frame.number = movie.currentFrameNumber();
    frame.delay = movie.nextFrameDelay();
    frame.image = movie.currentImage();
    // Set here, where a shared image may be copied for it, not on the GUI
    // thread when the pixmap takes it.
    if (!frame.image.isNull() && frame.image.devicePixelRatio() != m_pixelRatio)
        frame.image.setDevicePixelRatio(m_pixelRatio);
    return frame;
}
