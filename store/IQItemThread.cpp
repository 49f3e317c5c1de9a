#include "IQItemThread.h"

#include "DecodePeak.h"
#include "QStdMovie.h"
#include "VaultStream.h"

#include <QBuffer>
#include <QImageReader>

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
        // The canvas and frames an animation holds are bounded like a
        // picture's decode; its first frame is decoded here.
        const QByteArray format = m_snapshot->fileFormat.toUtf8();
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::ReadOnly);
        QImageReader reader(&buffer, format);
        auto hold = DecodePeak::admit(bytes, reader);
        if (!hold) {
            sodium_memzero(bytes.data(), size_t(bytes.size()));
            return;
        }
        auto* movie = new QStdMovie;
        const bool loaded = movie->loadFromData(bytes, format);
        hold.reset();
        if (!loaded) {
            delete movie;
            return;
        }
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
