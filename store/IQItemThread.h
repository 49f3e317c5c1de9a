#pragma once

#include "IQFileItem.h"
#include "QMovieProxy.h"

#include <QImage>
#include <QRunnable>
#include <QThread>

#include <memory>

// Reads one item for the full view on its own thread: a still image is
// decoded with its rotation, an animation is wrapped in a QStdMovie.
// Started once with start(); connect the signals queued. When no signal
// comes (an album, a video or PDF kind, an animation whose vault file does
// not decrypt), QThread::finished tells.
class IQItemThread : public QThread, public QRunnable
{
    Q_OBJECT

public:
    // GUI thread: the item's fields are copied here, so a rename or
    // rotation while it runs does not reach it.
    explicit IQItemThread(std::shared_ptr<IQFileItem> item);

    void run() override;

signals:
    // Also when the image is null (damaged or unsupported).
    void readStaticFinished(std::shared_ptr<IQFileItem> item, QImage image);
    // The receiver owns the movie; it already belongs to the thread that
    // made this object (the GUI thread).
    void readAnimationFinished(std::shared_ptr<IQFileItem> item, QMovieProxy* movie);

private:
    std::shared_ptr<IQFileItem> item;
    std::shared_ptr<IQEncryptedFile> m_snapshot;
};
