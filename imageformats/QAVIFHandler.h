#pragma once

#include "ParseOnce.h"

#include <QImageIOHandler>
#include <QSize>

struct avifDecoder;

// Decodes an AVIF image or each image of an AVIF sequence from memory.
// libavif leaves the file's crop, rotation and mirroring to its caller:
// they are applied here, in that order. The whole device is read once, on
// first use; the decode cap is handed to libavif before it parses anything.
class QAVIFHandler : public QImageIOHandler
{
public:
    QAVIFHandler() = default;
    ~QAVIFHandler() override;

    bool canRead() const override;
    bool read(QImage* image) override;
    bool supportsOption(ImageOption option) const override;
    QVariant option(ImageOption option) const override;

    int imageCount() const override;
    int currentImageNumber() const override;
    int loopCount() const override;
    int nextImageDelay() const override;
    bool jumpToNextImage() override;
    bool jumpToImage(int imageNumber) override;

    // Whether the device's content names an AVIF brand (peeks only).
    static bool canRead(QIODevice* device);

private:
    bool ensureParsed();
    int delayOf(int index) const;

    ParseOnce m_parse; // holds the bytes libavif reads in place: outlives the decoder
    avifDecoder* m_decoder = nullptr;
    QSize m_size; // after the transformations
    int m_count = 0;
    int m_next = 0;     // the image the next read() returns
    int m_current = -1; // the image the last read() returned
};
