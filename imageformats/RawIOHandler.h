#pragma once

#include <QImageIOHandler>

class RawIOHandlerPrivate;

// Reads one camera raw file through LibRaw. A read chooses between the
// preview the camera embedded and a full development of the sensor data:
// the preview when the wanted size (the scaled size, else the developed
// size) is smaller than the preview in either dimension, so thumbnails are
// fast. Either way the image has exactly the wanted size, upright.
//
// The whole device is held in memory while the handler lives; sequential
// devices, and content known to crash LibRaw (LibRawGuard.h), are refused.
// LibRaw's result codes are checked at every step. Every size LibRaw
// reports is checked against the process's image allocation limit (which
// LibRaw also gets as its memory limit) before anything is allocated for it.
class RawIOHandler : public QImageIOHandler
{
public:
    RawIOHandler();
    ~RawIOHandler() override;

    bool canRead() const override;
    bool read(QImage* image) override;
    QVariant option(ImageOption option) const override;
    void setOption(ImageOption option, const QVariant& value) override;
    bool supportsOption(ImageOption option) const override;

    // Whether LibRaw opens the device's whole content. Leaves the device
    // where it was.
    static bool canReadDevice(QIODevice* device);

private:
    RawIOHandlerPrivate* d;
};
