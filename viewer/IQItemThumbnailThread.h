#pragma once

#include "IQFileItem.h"

#include <QImage>
#include <QRunnable>
#include <QString>
#include <QThread>

#include <atomic>
#include <memory>
#include <mutex>

// One thumbnail decode for the film strip. It is only ever run by the
// strip's thread pool (never started as a thread) and is a QObject only to
// emit its result. Auto-delete is off: the strip frees it once the pool is
// done with it.
class IQItemThumbnailThread : public QThread, public QRunnable
{
    Q_OBJECT

public:
    explicit IQItemThumbnailThread(std::shared_ptr<IQFileItem> item);
    ~IQItemThumbnailThread() override;

    // The size asked of the item (a vault item decodes its stored thumbnail
    // whatever the size).
    static constexpr int kThumbnailSize = 240;

    std::shared_ptr<IQFileItem> item() const { return m_item; }
    // The item's id, as the strip matches rows by it.
    QString uuid() const { return m_uuid; }

    // Safe from any thread: a cancelled job that has not started returns at
    // once, a running one drops its picture.
    void cancel();
    bool isCancelled() const;

    // Cuts the result signal from `receiver`, never in the middle of an
    // emission.
    void disconnectFrom(const QObject* receiver);

    void run() override;

signals:
    void readFinished(QString uuid, QImage thumbnailImage);

private:
    std::shared_ptr<IQFileItem> m_item;
    // What the decode reads: a copy of a vault item's stored fields, taken
    // on the GUI thread, so that a rename or rotation meanwhile cannot reach
    // the job half-way; other items are read through the shared pointer.
    std::shared_ptr<IQFileItem> m_source;
    // Taken on the GUI thread too: the row the result belongs to.
    QString m_uuid;
    std::atomic<bool> m_cancelled{false};
    std::mutex m_mutex;
};
