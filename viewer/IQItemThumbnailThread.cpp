/*
 * Decodes one item's thumbnail off the GUI thread, from what the constructor captured on the GUI
 * thread. It checks for cancellation before and after the decode, and it emits the result while
 * holding a mutex that disconnectFrom also takes.
 */
#include "IQItemThumbnailThread.h"

IQItemThumbnailThread::IQItemThumbnailThread(std::shared_ptr<IQFileItem> item)
    : QThread(nullptr)
    , m_item(std::move(item))
{
    // A null item leaves the id empty and the source null, so run returns without emitting.
    if (!m_item)
        return;
    m_uuid = m_item->id();
    if (auto file = std::dynamic_pointer_cast<IQEncryptedFile>(m_item))
        m_source = file->snapshot();
    else
        m_source = m_item;
}

IQItemThumbnailThread::~IQItemThumbnailThread() = default;

void IQItemThumbnailThread::cancel()
{
    m_cancelled.exchange(true, std::memory_order_seq_cst);
}

bool IQItemThumbnailThread::isCancelled() const
{
    return m_cancelled.load();
}

void IQItemThumbnailThread::disconnectFrom(const QObject* receiver)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    disconnect(this, &IQItemThumbnailThread::readFinished, receiver, nullptr);
}

void IQItemThumbnailThread::run()
{
    if (m_cancelled.load() || !m_source)
        return;
    QImage image = m_source->thumbnail(QSize(kThumbnailSize, kThumbnailSize));
    if (m_cancelled.load())
        return;
    std::lock_guard<std::mutex> lock(m_mutex);
    emit readFinished(m_uuid, image);
}
