#pragma once

#include <QImageIOHandler>

class ApngReader;

// Qt's handler over ApngReader: frames in file order, their delays and the
// loop count. A PNG without animation reports the format "png" and reads
// as one frame.
class ApngImageHandler : public QImageIOHandler
{
public:
    ApngImageHandler();
    ~ApngImageHandler() override;

    bool canRead() const override;
    bool read(QImage* image) override;
    QVariant option(ImageOption option) const override;
    bool supportsOption(ImageOption option) const override;
    bool jumpToNextImage() override;
    bool jumpToImage(int imageNumber) override;
    int loopCount() const override;
    int imageCount() const override;
    int nextImageDelay() const override;
    int currentImageNumber() const override;

private:
    bool init() const;

    int index = 0;
    ApngReader* reader;
};
