#include "IQItemThread.h"

#include "QStdMovie.h"
#include "VaultStream.h"

#include <sodium.h>

IQItemThread::IQItemThread(std::shared_ptr<IQFileItem> item)
    : item(std::move(item))
{
    if (auto file = std::dynamic_pointer_cast<IQEncryptedFile>(this->item))
        m_snapshot = file->snapshot();
}

void IQItemThread::run()
{
    if (!m_snapshot)
        return;
    switch (m_snapshot->fileType) {
    case StaticImage:
        emit readStaticFinished(item, m_snapshot->decodeFullImage());
        break;
    case AnimatedImage: {
        bool ok = false;
        QByteArray bytes = readVaultFile(m_snapshot->filePath, &ok);
        if (!ok)
            return; // never half an animation
        // Its frames are decoded in a helper process, within the decode
        // budget: bytes that it cannot read give a source with no frames.
        auto* movie = new QStdMovie;
        movie->loadFromData(bytes, m_snapshot->fileFormat.toUtf8(), m_snapshot->fileDisplayName);
        // The movie keeps the bytes it plays and clears them at its end;
        // bytes it did not keep are cleared here.
        if (bytes.isDetached())
            sodium_memzero(bytes.data(), size_t(bytes.size()));
        // A movie left on this thread would belong to a finished thread.
        movie->moveToThread(thread());
        emit readAnimationFinished(item, movie);
        break;
    }
    default:
        break;
    }
}
